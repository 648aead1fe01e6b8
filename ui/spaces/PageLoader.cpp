#include "ui/spaces/PageLoader.h"

#include <boost/thread.hpp>

#include "platform/duilib/UIControl.h"
#include "platform/tomrel/ConfigureMgr.h"
#include "platform/tomrel/UserContext.h"

namespace Orvane {
namespace {

constexpr int kPollStepMs = 10;

}  // namespace

PageLoader::PageLoader(UserContext* ctx) {
    if (ctx != nullptr && ctx->getConfigureMgr() != nullptr) m_delayMs = ctx->getConfigureMgr()->getConfigure().loadingDelay;
}

PageLoader::~PageLoader() {
    if (m_thread) m_thread->detach();
}

void PageLoader::start(const std::function<void()>& body) {
    m_loading.store(true, std::memory_order_release);
    auto thread = std::make_unique<boost::thread>([this, body] {
        body();
        m_loading.store(false, std::memory_order_release);
    });
    if (m_thread) m_thread->detach();
    m_thread = std::move(thread);
}

void PageLoader::wait(SpaceDialogs& dialogs, DuiLib::CControlUI* area, std::atomic<bool>& busy) {
    for (int waited = 0; loading() && waited < m_delayMs; waited += kPollStepMs) dialogs.pause(kPollStepMs);
    if (loading()) {
        const RECT rect = area != nullptr ? area->GetPos() : RECT{0, 0, 0, 0};
        busy.store(true, std::memory_order_release);
        dialogs.waitBehindFrame(m_thread.get(), rect);
        busy.store(false, std::memory_order_release);
    }
    // The results belong to the waiting call: never read them before the loader has ended.
    if (m_thread && m_thread->joinable()) m_thread->join();
}

}  // namespace Orvane
