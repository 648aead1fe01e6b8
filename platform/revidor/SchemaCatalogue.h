#pragma once
// The registered plans, process-wide and thread-safe.
#include <vector>

#include "platform/revidor/RevidorMgr.h"

namespace revidor {

void addPlan(const SchemaPlan& plan);
void clearPlans();
std::vector<SchemaPlan> plans();

}  // namespace revidor
