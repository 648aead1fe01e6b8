#pragma once
// Test seam of the transfer manager: the named steps of an upload's end, so that a test can
// kill the process exactly there and check what a restart makes of it.
//   "blob written"    the content is in the store under its blob id, no version names it yet
//   "version stored"  the version and the item's done mark are committed, nobody told yet
//   "result told"     the item's end went to the receivers registered then
#include "foundation/StepHook.h"

namespace tomrel {

StepHook& transferSteps();

}  // namespace tomrel
