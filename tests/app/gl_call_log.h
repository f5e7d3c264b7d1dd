// The program's calls to glDeleteLists, recorded on their way to the real
// function: this executable's own definition takes the calls of the code
// linked into it, so a test can see what teardown deleted and when.
#pragma once

#include <vector>

#include "platform/win32.h"

struct DeletedLists {
    unsigned first;
    int range;
    HDC current;  // the device context current at the call
};

std::vector<DeletedLists>& deletedLists();
