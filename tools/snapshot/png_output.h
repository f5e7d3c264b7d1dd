// Saving the snapshot without ever losing what is at the output path: the
// picture goes to a new file beside the target and replaces it only once it
// is completely written and flushed.
#pragma once

#include <string>
#include <vector>

// Writes width x height RGB pixels (rows top first) as a PNG at `path`. A
// symbolic link to a regular file keeps pointing at the new picture, but a
// link that someone other than the user or the folder's owner put in a sticky
// folder others may write (/tmp) is not followed. A replaced file keeps its
// permissions and, where the user may give it them, its owner and group;
// `note` then says what could not be kept. Refuses a directory or anything
// else that is not a regular file, a file the user could not open for
// writing and a file with more than one name. The path is walked name by
// name, so any path the system takes will do. On failure (and when a signal
// ends the program meanwhile) the path is left as it was and no new file
// remains; the reason of a failure is in error.
// Whether savePng could write at `path` as things stand, checked before the
// picture is drawn; false with the reason savePng would give.
bool canSavePngAt(const std::string& path, std::string* error);

bool savePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb,
             std::string* error, std::string* note);
