// The question boxes: the Warning dialogs 9000 (Yes, Yes to All, No,
// Cancel) and 9010 (Yes, No), with the text in a read-only multi-line
// field and a frame the program paints itself, question-mark icon included.
#include <cstring>

#include "records/records.h"
#include "fileops/progress.h"
#include "pm/pm.h"
#include "pm/pm_controls.h"
#include "resources/resources.h"
#include "settings/config.h"
#include "msgbox/msgbox.h"

namespace {

constexpr ULONG QUESTION_BYTES = 512;
constexpr ULONG QUESTION_TEXT_BYTES = QUESTION_BYTES + 264;

// The dialog procedure that the painter hands everything but WM_PAINT to.
PFNWP questionDialogProc;

MRESULT EXPENTRY QuestionPaintProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg != WM_PAINT) {
        return questionDialogProc ? questionDialogProc(hwnd, msg, mp1, mp2)
                                  : WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
    PaintBoxFrame(hwnd, SPTR_ICONQUESTION);
    return nullptr;
}

MRESULT EXPENTRY QuestionDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG: {
            LONG background = SYSCLR_DIALOGBACKGROUND;
            LONG foreground = SYSCLR_OUTPUTTEXT;
            const HWND text = WinWindowFromID(hwnd, IDC_BOX_TEXT);
            WinSetPresParam(text, PP_BACKGROUNDCOLORINDEX, sizeof background, &background);
            WinSetPresParam(text, PP_FOREGROUNDCOLORINDEX, sizeof foreground, &foreground);
            questionDialogProc = WinSubclassWindow(hwnd, QuestionPaintProc);
            WinSetWindowText(text, static_cast<PCSZ>(PVOIDFROMMP(mp2)));
            PlaceBoxClearOfOwner(hwnd);
            return MRFROMLONG(FALSE);
        }
        case WM_COMMAND: WinDismissDlg(hwnd, SHORT1FROMMP(mp1)); return nullptr;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// The string with its %s replaced by the text (no format is applied: a
// path may hold a per cent sign).
void FillQuestion(PSZ question, ULONG stringId, PCSZ text) {
    char format[QUESTION_BYTES];
    if (WinLoadString(anchorBlock, NULLHANDLE, stringId, sizeof format, format) <= 0) format[0] = 0;
    const char* at = std::strstr(format, "%s");
    if (!at) {
        std::strcpy(question, format);
        return;
    }
    const size_t head = static_cast<size_t>(at - format);
    std::memcpy(question, format, head);
    question[head] = 0;
    std::strncat(question, text ? text : "", QUESTION_TEXT_BYTES - head - std::strlen(at + 2) - 1);
    std::strcat(question, at + 2);
}

ULONG AskQuestion(HWND owner, ULONG templateId, PCSZ question) {
    ShowOwnerUpToDate(owner);
    PFNWP saved = questionDialogProc;
    const ULONG answer =
        WinDlgBox(HWND_DESKTOP, owner, QuestionDlgProc, NULLHANDLE, templateId, const_cast<PSZ>(question));
    questionDialogProc = saved;
    return answer;
}

}  // namespace

ULONG ConfirmAction(PCSZ path, LONG kind) {
    ULONG stringId = 0;
    ULONG asks = 1;
    switch (kind) {
        case CONFIRM_DELETE: stringId = IDS_ASK_DELETE, asks = configRecord.confirmDelete; break;
        case CONFIRM_OVERWRITE: stringId = IDS_ASK_REPLACE, asks = configRecord.confirmReplace; break;
        case CONFIRM_REMOVE_DIR:
            stringId = IDS_ASK_REMOVE_DIR, asks = configRecord.confirmSubtreeDelete;
            break;
        case CONFIRM_DELETE_READONLY: stringId = IDS_ASK_DELETE_RO; break;
        case CONFIRM_OVERWRITE_READONLY: stringId = IDS_ASK_REPLACE_RO; break;
        default: return ANSWER_NOT_ASKED;
    }
    if (!asks) return ANSWER_NOT_ASKED;
    char question[QUESTION_TEXT_BYTES];
    FillQuestion(question, stringId, path);
    return AskQuestion(MessageBoxOwner(), DLG_CONFIRM_ACTION, question);
}

ULONG ConfirmDrop(PCSZ targetDir, LONG operation) {
    if (!configRecord.confirmMouseOperation) return ANSWER_YES;
    char question[QUESTION_TEXT_BYTES];
    FillQuestion(question, operation == DROP_MOVE ? IDS_ASK_DROP_MOVE : IDS_ASK_DROP_COPY, targetDir);
    return AskQuestion(MessageBoxOwner(), DLG_CONFIRM_YESNO, question);
}

ULONG ConfirmExit() {
    if (!configRecord.confirmExit) return ANSWER_YES;
    char question[QUESTION_TEXT_BYTES];
    FillQuestion(question, IDS_ASK_EXIT, nullptr);
    return AskQuestion(mainFrame, DLG_CONFIRM_YESNO, question);
}
