#pragma once
// The auto-login token this device keeps: "<data folder>\autologin.token", readable by the
// user only. The cloud knows the token only by its hash.
#include <string>

namespace tomrel {

bool writeTokenFile(const std::string& token);
std::string readTokenFile();
void removeTokenFile();

}  // namespace tomrel
