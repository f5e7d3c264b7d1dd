// The view, input and frame-timer records and the dots per inch as the
// program starts. A test or
// fixture that holds a StartUpState begins from them and leaves them so,
// however it ends.
#pragma once

void resetToStartUp();

class StartUpState {
public:
    StartUpState() { resetToStartUp(); }
    ~StartUpState() { resetToStartUp(); }
    StartUpState(const StartUpState&) = delete;
    StartUpState& operator=(const StartUpState&) = delete;
};
