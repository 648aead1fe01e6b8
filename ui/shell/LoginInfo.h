#pragma once
// The last-login toast: for five seconds after a successful login a small topmost window
// next to the taskbar tells the time, address and client of the user's previous login.
// One instance per process. Interface thread only.
class UserContext;

namespace Orvane {

class LoginInfo {
public:
    // The first call makes the instance with the context; later calls return it.
    static LoginInfo* getInstance(UserContext* context);
    virtual ~LoginInfo() = default;

    // Creates, places, fills and shows the window; it closes itself after five seconds.
    virtual void show() = 0;
};

}  // namespace Orvane
