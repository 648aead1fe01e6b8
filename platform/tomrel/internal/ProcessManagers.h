#pragma once
// Managers of which a process has one, shared by every context.
#include <memory>

#include "platform/tomrel/internal/ManagerEnv.h"

class ConfigureMgr;

namespace tomrel {

std::unique_ptr<NotifyMgr> makeNotifyMgr();
std::unique_ptr<WorkModeMgr> makeProcessWorkModeMgr(const ManagerEnv& env, ConfigureMgr* configure);

}  // namespace tomrel
