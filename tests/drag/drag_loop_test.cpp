// DrgDrag's own loop as the windows see it: the messages the source and
// the targets receive for drags with the drag button (driven through the
// test driver, whose steps reach the loop), their answers, the modifier
// keys, Esc, and drops of host files from other applications.
#include <cstdlib>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "dos/dos_host.h"
#include "drag/drg.h"
#include "pm/pm_fixture.h"
#include "support/temp_drives.h"

namespace pm_test {
namespace {

// What the windows of a test heard, and how the targets answer.
struct HEARD {
    HWND hwnd;
    ULONG msg;
    USHORT operation;  // DRAGINFO.usOperation at the time
    SHORT x, y;        // DRAGINFO.xDrop, yDrop
};
std::vector<HEARD> g_heard;
USHORT g_answer = DOR_DROP;
USHORT g_defaultOp = DO_COPY;
HWND g_source = 0;
HWND g_dropResult = 99;
bool g_escOnFirstOver = false;
const char* g_keyOnFirstOver = nullptr;  // typed during the drag
std::vector<std::string> g_dropped;      // "container|name|fsControl" of each item at DM_DROP
HWND g_captureAtDrop = 99;

void DragSource(HWND hwnd) {
    PDRAGINFO info = DrgAllocDraginfo(1);
    DRAGITEM item{};
    item.hwndItem = hwnd;
    item.hstrType = DrgAddStrHandle("Unknown");
    item.hstrRMF = DrgAddStrHandle("<DRM_OS2FILE,DRF_UNKNOWN>");
    item.hstrContainerName = DrgAddStrHandle("C:\\");
    item.hstrSourceName = DrgAddStrHandle("A.TXT");
    item.hstrTargetName = item.hstrSourceName;
    item.fsSupportedOps = DO_COPYABLE | DO_MOVEABLE;
    DrgSetDragitem(info, &item, sizeof item, 0);
    DRAGIMAGE img{};
    img.cb = sizeof img;
    img.hImage = WinQuerySysPointer(HWND_DESKTOP, SPTR_FILE, FALSE);
    img.fl = DRG_ICON | DRG_TRANSPARENT;
    g_dropResult = DrgDrag(hwnd, info, &img, 1, VK_BUTTON2, nullptr);
    EXPECT_TRUE(DrgAccessDraginfo(info)) << "the DRAGINFO survives the target's free during the drag";
    DrgDeleteDraginfoStrHandles(info);
    EXPECT_TRUE(DrgFreeDraginfo(info)) << "the source frees it once DrgDrag has returned";
}

MRESULT EXPENTRY DragTestProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    auto* info = static_cast<PDRAGINFO>(PVOIDFROMMP(mp1));
    switch (msg) {
        case WM_BEGINDRAG:
            if (hwnd == g_source) DragSource(hwnd);
            return MRFROMLONG(TRUE);
        case DM_DRAGOVER:
        case DM_DRAGLEAVE:
        case DM_DROP: {
            EXPECT_TRUE(DrgAccessDraginfo(info));
            g_heard.push_back(HEARD{hwnd, msg, info->usOperation, info->xDrop, info->yDrop});
            if (msg == DM_DROP) {
                g_captureAtDrop = WinQueryCapture(HWND_DESKTOP);
                for (ULONG i = 0; i < DrgQueryDragitemCount(info); ++i) {
                    DRAGITEM item{};
                    DrgQueryDragitem(info, sizeof item, &item, i);
                    char container[300], name[300];
                    DrgQueryStrName(item.hstrContainerName, sizeof container, container);
                    DrgQueryStrName(item.hstrSourceName, sizeof name, name);
                    g_dropped.push_back(std::string(container) + "|" + name + "|" +
                                        std::to_string(item.fsControl));
                }
            }
            EXPECT_FALSE(DrgFreeDraginfo(info)) << "a target's free keeps the record while the drag runs";
            if (msg == DM_DRAGOVER && g_escOnFirstOver && hwnd != g_source) {
                g_escOnFirstOver = false;
                DriverKey("Esc");
            }
            if (msg == DM_DRAGOVER && g_keyOnFirstOver && hwnd != g_source) {
                DriverKey(g_keyOnFirstOver);
                g_keyOnFirstOver = nullptr;
            }
            if (msg == DM_DRAGOVER)
                return MRFROM2SHORT(hwnd == g_source ? DOR_NEVERDROP : g_answer, g_defaultOp);
            return nullptr;
        }
        case WM_PAINT: {
            RECTL r;
            HPS hps = WinBeginPaint(hwnd, 0, &r);
            WinFillRect(hps, &r, CLR_WHITE);
            WinEndPaint(hps);
            return nullptr;
        }
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

class DragLoopTest : public PmTest {
protected:
    void SetUp() override {
        PmTest::SetUp();
        static bool registered = WinRegisterClass(Hab(), "DragTestWin", DragTestProc, 0, 0) != 0;
        ASSERT_TRUE(registered);
        f_ = Make(50, 50, 420, 240);
        // Source on the left, two targets on the right, side by side.
        source_ = WinCreateWindow(f_.client, "DragTestWin", "", WS_VISIBLE, 10, 10, 120, 150, f_.client,
                                  HWND_TOP, 1, nullptr, nullptr);
        target_ = WinCreateWindow(f_.client, "DragTestWin", "", WS_VISIBLE, 150, 10, 100, 150, f_.client,
                                  HWND_TOP, 2, nullptr, nullptr);
        other_ = WinCreateWindow(f_.client, "DragTestWin", "", WS_VISIBLE, 270, 10, 100, 150, f_.client,
                                 HWND_TOP, 3, nullptr, nullptr);
        g_source = source_;
        g_heard.clear();
        g_dropped.clear();
        g_answer = DOR_DROP;
        g_defaultOp = DO_COPY;
        g_dropResult = 99;
        g_escOnFirstOver = false;
        DriverRunUntilIdle();
    }
    void TearDown() override {
        g_source = 0;
        PmTest::TearDown();
    }
    // The messages a window heard, by name.
    std::string HeardBy(HWND hwnd) const {
        std::string s;
        for (const HEARD& h : g_heard) {
            if (h.hwnd != hwnd) continue;
            s += h.msg == DM_DRAGOVER ? "over " : h.msg == DM_DRAGLEAVE ? "leave " : "drop ";
        }
        return s;
    }
    static std::string Collapse(std::string s) {
        // "over over over " -> "over+ "
        std::string out;
        size_t i = 0;
        while (i < s.size()) {
            size_t sp = s.find(' ', i);
            std::string w = s.substr(i, sp - i);
            size_t n = 1;
            while (s.compare(sp + 1, w.size() + 1, w + " ") == 0) {
                sp += w.size() + 1;
                ++n;
            }
            out += w + (n > 1 ? "+ " : " ");
            i = sp + 1;
        }
        return out;
    }
    Frame f_;
    HWND source_ = 0, target_ = 0, other_ = 0;
};

TEST_F(DragLoopTest, DropOnATargetThatWelcomesIt) {
    ASSERT_TRUE(DriverDrag(f_.client, 60, 80, 200, 80, 2));
    EXPECT_EQ(g_dropResult, target_) << "DrgDrag answers the window dropped on";
    EXPECT_EQ(Collapse(HeardBy(source_)), "over leave ") << "the source hears the drag while over it";
    EXPECT_EQ(Collapse(HeardBy(target_)), "over+ drop ") << "no DM_DRAGLEAVE for the window dropped on";
    EXPECT_EQ(HeardBy(other_), "");
    ASSERT_FALSE(g_heard.empty());
    // The drop point is the pointer in desktop coordinates.
    POINTL p{200, 80};
    WinMapWindowPoints(f_.client, HWND_DESKTOP, &p, 1);
    EXPECT_EQ(g_heard.back().x, p.x);
    EXPECT_EQ(g_heard.back().y, p.y);
    EXPECT_EQ(g_heard.back().operation, DO_DEFAULT) << "no modifier key held";
    EXPECT_EQ(g_captureAtDrop, 0u)
        << "the target's question or progress window can be reached with the mouse";
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u) << "the capture ends with the drag";
}

TEST_F(DragLoopTest, RefusedDropsAndWindowsPassedOver) {
    struct CASE {
        const char* what;
        USHORT answer;
        LONG x2;
        std::string target, other;
        bool droppedOnOther;
    };
    const CASE cases[] = {
        {"never", DOR_NEVERDROP, 200, "over leave ", "", false},
        {"not here", DOR_NODROP, 200, "over+ leave ", "", false},
        {"passed over", DOR_DROP, 320, "over+ leave ", "over+ drop ", true},
    };
    for (const CASE& c : cases) {
        g_heard.clear();
        g_answer = c.answer;
        g_dropResult = 99;
        ASSERT_TRUE(DriverDrag(f_.client, 60, 80, c.x2, 80, 2)) << c.what;
        EXPECT_EQ(Collapse(HeardBy(target_)), c.target) << c.what;
        EXPECT_EQ(Collapse(HeardBy(other_)), c.other) << c.what;
        EXPECT_EQ(g_dropResult, c.droppedOnOther ? other_ : HWND(0)) << c.what;
    }
}

TEST_F(DragLoopTest, OperationFollowsTheModifierKeysHeld) {
    struct CASE {
        std::vector<const char*> keys;
        USHORT operation;
    };
    const CASE cases[] = {
        {{}, DO_DEFAULT},
        {{"Ctrl"}, DO_COPY},
        {{"Shift"}, DO_MOVE},
        {{"Ctrl", "Shift"}, DO_LINK},
    };
    for (const CASE& c : cases) {
        g_heard.clear();
        for (const char* k : c.keys) ASSERT_TRUE(DriverKeyDown(k)) << k;
        DriverRunUntilIdle();
        ASSERT_TRUE(DriverDrag(f_.client, 60, 80, 200, 80, 2));
        for (const char* k : c.keys) DriverKeyUp(k);
        DriverRunUntilIdle();
        ASSERT_FALSE(g_heard.empty());
        EXPECT_EQ(g_heard.back().msg, DM_DROP);
        EXPECT_EQ(g_heard.back().operation, c.operation) << c.keys.size() << " keys";
    }
}

TEST_F(DragLoopTest, DropOnTheSourceItselfAndEscDropNothing) {
    ASSERT_TRUE(DriverDrag(f_.client, 60, 80, 60, 130, 2));
    EXPECT_EQ(g_dropResult, 0u) << "the source refuses its own drop here";
    EXPECT_EQ(Collapse(HeardBy(source_)), "over leave ")
        << "DOR_NEVERDROP: asked once until the pointer leaves";

    g_heard.clear();
    g_dropResult = 99;
    g_escOnFirstOver = true;  // the target's first DM_DRAGOVER presses Esc
    ASSERT_TRUE(DriverDrag(f_.client, 60, 80, 200, 80, 2)) << "the steps after Esc are ordinary input";
    EXPECT_EQ(g_dropResult, 0u) << "Esc: nothing dropped";
    EXPECT_EQ(Collapse(HeardBy(target_)), "over leave ");
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
}

TEST_F(DragLoopTest, KeysTypedDuringTheDragReachNoWindow) {
    g_keyOnFirstOver = "a";
    DriverRecordMessages({});
    ASSERT_TRUE(DriverDrag(f_.client, 60, 80, 200, 80, 2));
    const std::vector<DRIVERMSG> msgs = DriverTakeMessages();
    DriverStopRecording();
    EXPECT_EQ(g_dropResult, target_) << "a key other than Esc does not end the drag";
    EXPECT_TRUE(DriverMessagesOf(msgs, 0, {WM_CHAR}).empty()) << "the drag takes the keys itself";
}

class ExternalDropTest : public DragLoopTest {
protected:
    void SetUp() override {
        DragLoopTest::SetUp();
        saved_ = std::getenv("PANTHEL_DRIVES") ? std::getenv("PANTHEL_DRIVES") : "";
        setenv("PANTHEL_DRIVES", ("C=" + c_.path() + ";D=" + d_.path() + ";E=" + d_.path() + "/deep").c_str(),
               1);
        DosHostReset();
    }
    void TearDown() override {
        setenv("PANTHEL_DRIVES", saved_.c_str(), 1);
        DosHostReset();
        DragLoopTest::TearDown();
    }
    panthel_test::TempDir c_, d_, outside_;
    std::string saved_;
};

TEST_F(ExternalDropTest, FilesOnDrivesBecomeOs2FileItemsOthersAreLeftOut) {
    const std::string a = c_.write("work/a.txt", "a");
    const std::string b = d_.write("b.txt", "b");
    const std::string deep = d_.write("deep/sub/c.txt", "c");
    const std::string dir = c_.mkdir("work/docs");
    const std::string away = outside_.write("x.txt", "x");
    const int action = DriverExternalDrop(f_.client, 200, 80, {a, away, b, deep, dir});
    EXPECT_EQ(action, HOSTDROP_COPY);
    DriverRunUntilIdle();
    EXPECT_EQ(HeardBy(target_), "over drop ");
    // Host names keep their spelling.
    const std::vector<std::string> expected = {
        "C:\\work|a.txt|0",
        "D:\\|b.txt|0",
        "E:\\sub|c.txt|0",  // the deepest drive that holds it
        "C:\\work|docs|" + std::to_string(DC_CONTAINER),
    };
    EXPECT_EQ(g_dropped, expected);
}

TEST_F(ExternalDropTest, NothingOnADriveOrARefusingTargetIsRefused) {
    const std::string away = outside_.write("x.txt", "x");
    EXPECT_EQ(DriverExternalDrop(f_.client, 200, 80, {away}), HOSTDROP_NONE);
    DriverRunUntilIdle();
    EXPECT_EQ(HeardBy(target_), "") << "no window hears of a drag it could never take";

    const std::string a = c_.write("a.txt", "a");
    g_answer = DOR_NEVERDROP;
    EXPECT_EQ(DriverExternalDrop(f_.client, 200, 80, {a}), HOSTDROP_NONE);
    DriverRunUntilIdle();
    EXPECT_EQ(Collapse(HeardBy(target_)), "over leave ");
    EXPECT_TRUE(g_dropped.empty());

    g_heard.clear();
    g_answer = DOR_DROP;
    g_defaultOp = DO_MOVE;
    EXPECT_EQ(DriverExternalDrop(f_.client, 200, 80, {a}), HOSTDROP_COPY)
        << "the host hears a copy even for a move: the source never deletes what we have not taken";
    DriverRunUntilIdle();
    EXPECT_EQ(g_dropped.size(), 1u);
}

}  // namespace
}  // namespace pm_test

namespace pm_test {
namespace {

TEST_F(ExternalDropTest, ADragThatLeavesTheProgramIsHandedToTheHost) {
    c_.write("A.TXT", "a");
    // Far to the left of every window: the host takes the drag over (the
    // offscreen host has no other application, so nothing is dropped).
    ASSERT_TRUE(DriverDrag(f_.client, 60, 80, -400, 80, 2));
    EXPECT_EQ(g_dropResult, 0u);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
    EXPECT_EQ(panthel_test::ReadHostFile(c_ / "A.TXT"), "a");
}

}  // namespace
}  // namespace pm_test
