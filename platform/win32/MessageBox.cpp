#include "platform/win32/MessageBox.h"

#include <mutex>

namespace {

struct MessageBoxState {
    std::mutex mutex;
    std::vector<win32::MessageBoxRecord> shown;
    int answer = IDOK;
};

MessageBoxState& boxes() {
    static MessageBoxState state;
    return state;
}

}  // namespace

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    MessageBoxState& state = boxes();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.shown.push_back({owner, text ? text : L"", caption ? caption : L"Error", type});
    return state.answer;
}

namespace win32 {

std::vector<MessageBoxRecord> shownMessageBoxes() {
    MessageBoxState& state = boxes();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.shown;
}

void clearMessageBoxes() {
    MessageBoxState& state = boxes();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.shown.clear();
}

void setMessageBoxAnswer(int answer) {
    MessageBoxState& state = boxes();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.answer = answer;
}

}  // namespace win32
