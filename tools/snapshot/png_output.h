// Saving the snapshot without ever losing what is at the output path: the
// picture goes to a new file beside the target and replaces it only once it
// is completely written and flushed.
#pragma once

#include <string>
#include <vector>

// Writes width x height RGB pixels (rows top first) as a PNG at `path`. A
// symbolic link to a regular file keeps pointing at the new picture. Refuses a
// directory or anything else that is not a regular file. On failure returns
// false with the reason in error, and the path is left as it was.
bool savePng(const std::string& path, int width, int height,
             const std::vector<unsigned char>& rgb, std::string* error);
