/*
 * Keeps the single process-wide StepHook, built on the first call.
 */
#include "platform/tomrel/TransferStepHook.h"

namespace tomrel {

StepHook& transferSteps() {
    static StepHook steps;
    return steps;
}

}  // namespace tomrel
