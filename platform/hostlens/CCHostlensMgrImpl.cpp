#include "platform/hostlens/CCHostlensMgrImpl.h"

CCHostlensMgr* CCHostlensMgr::Create() { return Create(createSystemHostProbe()); }

CCHostlensMgr* CCHostlensMgr::Create(std::unique_ptr<HostProbe> probe) {
    if (!probe) {
        probe = createSystemHostProbe();
    }
    return new CCHostlensMgrImpl(*probe);
}

CCHostlensMgrImpl::CCHostlensMgrImpl(HostProbe& probe) : info_(probe.probe()) {}
