// High-density screens: with a device pixel ratio of 2 a dialog keeps its
// layout in the window system's pixels and is shown at twice the size,
// with its text drawn at the finer resolution. The scale is fixed when the
// host toolkit starts, so each picture is taken by a run of this program
// of its own (QT_SCALE_FACTOR set), and the two pictures are compared.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <unistd.h>

#include <cstdlib>
#include <iterator>
#include <string>

#include "pm/pm.h"
#include "pm/resource.h"
#include "support/temp_drives.h"
#include "testing/driver.h"

namespace {

constexpr USHORT kDialogId = 4712;
constexpr DLGTITEM kItems[] = {
    {WC_STATIC, "Scaled text: Panthel 0123456789", 100, 6, 60, 160, 10, SS_TEXT | DT_LEFT | DT_VCENTER},
    {WC_ENTRYFIELD, "C:\\WORK\\NOTES.TXT", 101, 6, 40, 160, 10, ES_MARGIN, DIF_TABSTOP | DIF_GROUP},
    {WC_BUTTON, "~Check", 102, 6, 24, 80, 10, BS_AUTOCHECKBOX, DIF_TABSTOP | DIF_GROUP},
    {WC_BUTTON, "OK", DID_OK, 6, 4, 40, 14, BS_PUSHBUTTON | BS_DEFAULT, DIF_TABSTOP | DIF_GROUP},
    {WC_BUTTON, "Cancel", DID_CANCEL, 50, 4, 40, 14, BS_PUSHBUTTON, DIF_TABSTOP},
};
constexpr DLGTEMPLATE kDialog = {kDialogId, "Scaling", 20, 20, 175, 80, kItems, std::size(kItems)};
const RESOURCEENTRY kResources[] = {{RT_DIALOG, kDialogId, &kDialog}};

MRESULT EXPENTRY DlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// The run that takes one picture: only when its parent asks for it.
TEST(HiDpi, RenderShot) {
    const char* out = std::getenv("PANTHEL_HIDPI_SHOT");
    if (!out) GTEST_SKIP() << "taken only by a run of its own";
    HAB hab = WinInitialize(0);
    WinCreateMsgQueue(hab, 0);
    PlatformRegisterResources(kResources, std::size(kResources));
    HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, DlgProc, NULLHANDLE, kDialogId, nullptr);
    ASSERT_NE(dlg, NULLHANDLE);
    WinShowWindow(dlg, TRUE);
    ASSERT_TRUE(DriverRunUntilIdle());
    ASSERT_TRUE(DriverScreenshot(dlg, out));
}

QImage Shot(int scale, const std::string& path) {
    char self[4096] = {0};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return QImage();
    std::string cmd = "QT_SCALE_FACTOR=" + std::to_string(scale) + " PANTHEL_HIDPI_SHOT='" + path + "' '" +
                      self + "' --gtest_filter=HiDpi.RenderShot >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) return QImage();
    return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
}

TEST(HiDpi, ScaleTwoIsTheLayoutAtTwiceTheSizeWithFinerText) {
    panthel_test::TempDir dir;
    QImage one = Shot(1, dir.path() + "/scale1.png");
    QImage two = Shot(2, dir.path() + "/scale2.png");
    ASSERT_FALSE(one.isNull());
    ASSERT_FALSE(two.isNull());
    ASSERT_EQ(two.width(), 2 * one.width());
    ASSERT_EQ(two.height(), 2 * one.height());
    // The layout: each pixel of the small picture is, almost everywhere,
    // the colour of its 2x2 block in the large one (text edges differ).
    long same = 0, blocks = 0, detailed = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            QRgb a = two.pixel(2 * x, 2 * y), b = two.pixel(2 * x + 1, 2 * y),
                 c = two.pixel(2 * x, 2 * y + 1), d = two.pixel(2 * x + 1, 2 * y + 1);
            ++blocks;
            if (one.pixel(x, y) == a || one.pixel(x, y) == d) ++same;
            // A block whose four pixels differ shows detail finer than one
            // pixel of the small picture: text drawn at the screen's resolution.
            if (!(a == b && b == c && c == d)) ++detailed;
        }
    }
    EXPECT_GT(same, blocks * 9 / 10) << same << " of " << blocks;
    EXPECT_GT(detailed, 200) << "the large picture is the small one with its pixels doubled";
}

}  // namespace
