#pragma once
// Drives modal dialogs from inside their own message loop: each step waits
// until a visible dialog of a given template is up, then acts on it (sets
// texts, presses buttons). A timer of an object window looks for the
// dialog, so the code under test runs its modal loop as it would for a user.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "pm/pm.h"

namespace panthel_test {

class ModalScript {
public:
    using Action = std::function<void(HWND dialog)>;

    ModalScript() {
        hab_ = WinInitialize(0);
        WinCreateMsgQueue(hab_, 0);  // the modal loops need the thread's queue
        WinRegisterClass(hab_, "PanthelTestModalScript", Proc, 0, sizeof(void*));
        window_ = WinCreateWindow(HWND_OBJECT, "PanthelTestModalScript", "", 0, 0, 0, 0, 0, NULLHANDLE,
                                  HWND_TOP, 1, nullptr, nullptr);
        WinSetWindowPtr(window_, 0, this);
        WinStartTimer(hab_, window_, 1, 20);
    }
    ~ModalScript() {
        WinStopTimer(hab_, window_, 1);
        WinDestroyWindow(window_);
    }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    // Adds a step for the next dialog with the template id.
    ModalScript& Then(ULONG templateId, Action action) {
        steps_.push_back({templateId, std::move(action)});
        return *this;
    }
    bool Done() const { return steps_.empty(); }
    // Templates of the dialogs the steps acted on, in order.
    const std::vector<ULONG>& Seen() const { return seen_; }

    // Presses a push button as a click would: WM_COMMAND from the button.
    static void Press(HWND dialog, USHORT id) {
        WinPostMsg(dialog, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE));
    }
    static std::string Text(HWND dialog, ULONG id) {
        char text[512] = "";
        WinQueryDlgItemText(dialog, id, sizeof text, text);
        return text;
    }

private:
    struct Step {
        ULONG templateId;
        Action action;
    };

    static HWND FindDialog(ULONG templateId) {
        HWND active = WinQueryActiveWindow(HWND_DESKTOP);
        if (active && WinIsWindowVisible(active) && WinQueryDialogTemplateId(active) == templateId)
            return active;
        HWND found = NULLHANDLE;
        HENUM e = WinBeginEnumWindows(HWND_DESKTOP);
        for (HWND h; !found && (h = WinGetNextWindow(e)) != NULLHANDLE;)
            if (WinIsWindowVisible(h) && WinQueryDialogTemplateId(h) == templateId) found = h;
        WinEndEnumWindows(e);
        return found;
    }

    void Tick() {
        if (steps_.empty() || busy_) return;
        HWND dialog = FindDialog(steps_.front().templateId);
        if (!dialog) {
            // A dialog that never comes must not leave a modal loop waiting
            // for ever: give up and cancel whatever is up.
            if (++idleTicks_ == 500) {
                ADD_FAILURE() << "dialog " << steps_.front().templateId << " did not appear";
                steps_.clear();
                if (HWND active = WinQueryActiveWindow(HWND_DESKTOP)) Press(active, DID_CANCEL);
            }
            return;
        }
        idleTicks_ = 0;
        Step step = std::move(steps_.front());
        steps_.pop_front();
        seen_.push_back(step.templateId);
        busy_ = true;  // an action may run a nested modal loop
        step.action(dialog);
        busy_ = false;
    }

    static MRESULT EXPENTRY Proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
        if (msg == WM_TIMER) {
            if (auto* self = static_cast<ModalScript*>(WinQueryWindowPtr(hwnd, 0))) self->Tick();
            return MRFROMLONG(0);
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }

    HAB hab_ = NULLHANDLE;
    HWND window_ = NULLHANDLE;
    std::deque<Step> steps_;
    std::vector<ULONG> seen_;
    bool busy_ = false;
    int idleTicks_ = 0;
};

}  // namespace panthel_test
