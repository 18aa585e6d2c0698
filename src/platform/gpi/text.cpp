// Fonts and text: "size.Face" font texts mapped to host fonts, PM's font
// metrics, text measuring and drawing. Text bytes are UTF-8 where they are
// valid and code page 850 glyphs where they are not.
#include <QFontDatabase>
#include <QGuiApplication>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "gpi/gpi_qt.h"

namespace {

// Code page 850, bytes 0x80 to 0xFF.
constexpr char16_t kCp850[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// Length of the valid UTF-8 sequence at s (n bytes left), 0 when invalid.
int Utf8Length(const unsigned char* s, LONG n, char32_t* cp) {
    unsigned char c = s[0];
    int len;
    char32_t v;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        v = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        v = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        v = c & 0x07;
    } else {
        return 0;
    }
    if (n < len) return 0;
    for (int i = 1; i < len; ++i) {
        if ((s[i] & 0xC0) != 0x80) return 0;
        v = (v << 6) | (s[i] & 0x3F);
    }
    if ((len == 3 && v < 0x800) || (len == 4 && (v < 0x10000 || v > 0x10FFFF)) ||
        (v >= 0xD800 && v <= 0xDFFF)) {
        return 0;
    }
    *cp = v;
    return len;
}

std::mutex g_fontLock;
std::map<std::string, std::unique_ptr<FONTREC>> g_fonts;

// The host family for a PM face name.
QFont HostFont(const std::string& face, int pixels) {
    std::string f;
    for (char c : face) f += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    QFont font;
    bool bold = false, italic = false;
    // Attributes after the face: "9.WarpSans.Bold".
    auto strip = [&f](const char* suffix) {
        const size_t n = std::strlen(suffix);
        if (f.size() > n && f.compare(f.size() - n, n, suffix) == 0) {
            f.resize(f.size() - n);
            return true;
        }
        return false;
    };
    for (int i = 0; i < 3; ++i) {
        if (strip(".bold")) bold = true;
        if (strip(".italic")) italic = true;
    }
    if (f == "courier" || f == "system vio" || f == "system monospaced" || f == "courier new" ||
        f.rfind("courier", 0) == 0) {
        font.setFamily(QStringLiteral("Courier"));
        font.setStyleHint(QFont::Monospace);
        font.setFixedPitch(true);
    } else if (f == "tms rmn" || f == "times new roman" || f == "times" || f == "times new roman mt 30") {
        font.setFamily(QStringLiteral("Times"));
        font.setStyleHint(QFont::Serif);
    } else if (f == "helv" || f == "helvetica" || f == "system proportional" || f == "warpsans" ||
               f.empty()) {
        font.setFamily(QStringLiteral("Helvetica"));
        font.setStyleHint(QFont::SansSerif);
    } else {
        font.setFamily(QString::fromStdString(face));
        font.setStyleHint(QFont::SansSerif);
    }
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

void FillMetrics(FONTREC* rec, const std::string& face, int points) {
    const QFontMetrics& m = rec->metrics;
    FONTMETRICS& fm = rec->fm;
    fm = FONTMETRICS{};
    QString family = QFontInfo(rec->font).family();
    std::strncpy(fm.szFamilyname, family.toStdString().c_str(), sizeof fm.szFamilyname - 1);
    std::strncpy(fm.szFacename, face.c_str(), sizeof fm.szFacename - 1);
    fm.usCodePage = 850;
    fm.lEmHeight = rec->font.pixelSize();
    fm.lXHeight = m.xHeight();
    fm.lMaxAscender = m.ascent();
    fm.lMaxDescender = m.descent();
    fm.lLowerCaseAscent = m.ascent();
    fm.lLowerCaseDescent = m.descent();
    fm.lInternalLeading = std::max(0, m.ascent() + m.descent() - rec->font.pixelSize());
    fm.lExternalLeading = std::max(0, m.leading());
    fm.lAveCharWidth = std::max(1, m.averageCharWidth());
    fm.lMaxCharInc = std::max(1, m.maxWidth());
    fm.lEmInc = m.horizontalAdvance(QLatin1Char('M'));
    fm.lMaxBaselineExt = m.ascent() + m.descent();
    fm.sXDeviceRes = 96;
    fm.sYDeviceRes = 96;
    fm.sFirstChar = 32;
    fm.sLastChar = 255;
    fm.sDefaultChar = '?';
    fm.sBreakChar = ' ';
    fm.sNominalPointSize = static_cast<SHORT>(points * 10);
    fm.sMinimumPointSize = fm.sNominalPointSize;
    fm.sMaximumPointSize = fm.sNominalPointSize;
    fm.fsType = QFontInfo(rec->font).fixedPitch() ? FM_TYPE_FIXED : 0;
    fm.fsDefn = FM_DEFN_OUTLINE;
    fm.fsSelection = (rec->font.bold() ? FM_SEL_BOLD : 0) | (rec->font.italic() ? FM_SEL_ITALIC : 0);
    fm.lUnderscoreSize = std::max(1, m.lineWidth());
    fm.lUnderscorePosition = m.underlinePos();
    fm.lStrikeoutSize = std::max(1, m.lineWidth());
    fm.lStrikeoutPosition = m.strikeOutPos();
    fm.lSubscriptXSize = fm.lSubscriptYSize = fm.lEmHeight * 2 / 3;
    fm.lSuperscriptXSize = fm.lSuperscriptYSize = fm.lEmHeight * 2 / 3;
}

}  // namespace

QString DecodeText(const char* s, LONG n, std::vector<int>* starts) {
    QString out;
    out.reserve(n);
    if (starts) starts->assign(n + 1, 0);
    const auto* u = reinterpret_cast<const unsigned char*>(s);
    LONG i = 0;
    while (i < n) {
        if (starts) (*starts)[i] = out.size();
        unsigned char c = u[i];
        if (c < 0x80) {
            out += QChar(c);
            ++i;
            continue;
        }
        char32_t cp = 0;
        int len = Utf8Length(u + i, n - i, &cp);
        if (len) {
            for (int k = 1; k < len; ++k) {
                if (starts) (*starts)[i + k] = out.size();
            }
            if (cp > 0xFFFF) {
                out += QChar(QChar::highSurrogate(cp));
                out += QChar(QChar::lowSurrogate(cp));
            } else {
                out += QChar(static_cast<char16_t>(cp));
            }
            i += len;
        } else {
            out += QChar(kCp850[c - 0x80]);
            ++i;
        }
    }
    if (starts) (*starts)[n] = out.size();
    return out;
}

LONG GpiCharLength(PCCH pch, LONG cch) {
    if (!pch || cch <= 0) return 0;
    char32_t cp = 0;
    int len = Utf8Length(reinterpret_cast<const unsigned char*>(pch), cch, &cp);
    return len > 0 ? len : 1;
}

std::string GpiTextToUtf8(std::string_view bytes) {
    return DecodeText(bytes.data(), static_cast<LONG>(bytes.size())).toStdString();
}

const FONTREC* FontOf(const std::string& text) {
    std::lock_guard<std::mutex> lock(g_fontLock);
    auto it = g_fonts.find(text);
    if (it != g_fonts.end()) return it->second.get();
    // "size.Face": points at 96 dots per inch.
    int points = 8;
    std::string face = "Helv";
    size_t dot = text.find('.');
    if (dot != std::string::npos) {
        int p = std::atoi(text.substr(0, dot).c_str());
        if (p > 0 && p < 200) points = p;
        face = text.substr(dot + 1);
    } else if (!text.empty()) {
        face = text;
    }
    const int pixels = std::max(6, (points * 96 + 36) / 72);
    auto rec = std::make_unique<FONTREC>(HostFont(face, pixels));
    rec->text = text;
    FillMetrics(rec.get(), face, points);
    FONTREC* r = rec.get();
    g_fonts[text] = std::move(rec);
    return r;
}

void GpiMetricsOfFont(const std::string& fontNameSize, FONTMETRICS* fm) {
    *fm = FontOf(fontNameSize.empty() ? std::string("8.Helv") : fontNameSize)->fm;
}

LONG GpiTextWidth(const std::string& fontNameSize, const char* text, LONG cch) {
    const FONTREC* f = FontOf(fontNameSize.empty() ? std::string("8.Helv") : fontNameSize);
    if (cch < 0) cch = static_cast<LONG>(std::strlen(text));
    return f->metrics.horizontalAdvance(DecodeText(text, cch));
}

BOOL GpiSetFontNameSize(HPS hps, PCSZ psz) {
    PSREC* ps = PsOf(hps);
    if (!ps || !psz) return FALSE;
    ps->font = FontOf(psz);
    return TRUE;
}

BOOL GpiQueryFontMetrics(HPS hps, LONG lMetricsLength, PFONTMETRICS pfm) {
    PSREC* ps = PsOf(hps);
    if (!ps || !pfm || lMetricsLength <= 0) return FALSE;
    const size_t n = std::min(sizeof(FONTMETRICS), static_cast<size_t>(lMetricsLength));
    std::memcpy(pfm, &ps->font->fm, n);
    return TRUE;
}

// Logical fonts: a face text made from the attributes, kept per PS and
// local id until GpiSetCharSet chooses it.
namespace {
std::mutex g_lcidLock;
std::map<std::pair<HPS, LONG>, std::string> g_lcids;
std::map<HPS, const FONTREC*> g_defaultFont;  // the PS's font before the first GpiSetCharSet
}  // namespace

LONG GpiCreateLogFont(HPS hps, STR8*, LONG lLcid, PFATTRS pfat) {
    PSREC* ps = PsOf(hps);
    if (!ps || !pfat || lLcid <= 0) return 0;
    // lMaxBaselineExt is a height in pixels: the points at 96 dots per inch.
    int points = pfat->lMaxBaselineExt > 0
                     ? std::max(1, static_cast<int>(pfat->lMaxBaselineExt * 72 / 96 * 4 / 5))
                     : 10;
    std::string text = std::to_string(points) + "." + pfat->szFacename;
    if (pfat->fsSelection & FATTR_SEL_BOLD) text += ".Bold";
    if (pfat->fsSelection & FATTR_SEL_ITALIC) text += ".Italic";
    FontOf(text);
    std::lock_guard<std::mutex> lock(g_lcidLock);
    g_lcids[{hps, lLcid}] = text;
    return 2;  // FONT_MATCH
}

BOOL GpiSetCharSet(HPS hps, LONG llcid) {
    PSREC* ps = PsOf(hps);
    if (!ps) return FALSE;
    std::lock_guard<std::mutex> lock(g_lcidLock);
    if (!g_defaultFont.count(hps)) g_defaultFont[hps] = ps->font;
    if (llcid == LCID_DEFAULT) {
        ps->font = g_defaultFont[hps];
        return TRUE;
    }
    auto it = g_lcids.find({hps, llcid});
    if (it == g_lcids.end()) return FALSE;
    ps->font = FontOf(it->second);
    return TRUE;
}

LONG GpiQueryCharSet(HPS) {
    return LCID_DEFAULT;
}

BOOL GpiDeleteSetId(HPS hps, LONG lLcid) {
    std::lock_guard<std::mutex> lock(g_lcidLock);
    if (lLcid == -1) {  // LCID_ALL
        for (auto it = g_lcids.begin(); it != g_lcids.end();) {
            if (it->first.first == hps)
                it = g_lcids.erase(it);
            else
                ++it;
        }
        g_defaultFont.erase(hps);
        return TRUE;
    }
    return g_lcids.erase({hps, lLcid}) ? TRUE : FALSE;
}

BOOL GpiQueryCharStringPos(HPS hps, ULONG, LONG lCount, PCCH pch, PLONG alXincrements, PPOINTL aptl) {
    PSREC* ps = PsOf(hps);
    if (!ps || !pch || lCount < 0 || !aptl) return FALSE;
    std::vector<int> starts;
    QString s = DecodeText(pch, lCount, &starts);
    const QFontMetrics& m = ps->font->metrics;
    // Advance of each character of the decoded text, summed per byte.
    std::vector<int> x(s.size() + 1, 0);
    for (qsizetype i = 0; i < s.size(); ++i) {
        x[i + 1] = x[i] + m.horizontalAdvance(s.at(i));
    }
    for (LONG i = 0; i <= lCount; ++i) {
        aptl[i].x = ps->pos.x + x[starts[i]];
        aptl[i].y = ps->pos.y;
    }
    if (alXincrements) {
        LONG acc = ps->pos.x;
        for (LONG i = 0; i <= lCount; ++i) {
            aptl[i].x = acc;
            if (i < lCount) acc += alXincrements[i];
        }
    }
    return TRUE;
}

BOOL GpiQueryTextBox(HPS hps, LONG lCount1, PCCH pch, LONG lCount2, PPOINTL aptl) {
    PSREC* ps = PsOf(hps);
    if (!ps || !pch || !aptl || lCount1 < 0) return FALSE;
    const QFontMetrics& m = ps->font->metrics;
    LONG w = m.horizontalAdvance(DecodeText(pch, lCount1));
    POINTL box[TXTBOX_COUNT] = {
        {0, m.ascent()}, {0, -m.descent()}, {w, m.ascent()}, {w, -m.descent()}, {w, 0},
    };
    for (LONG i = 0; i < lCount2 && i < TXTBOX_COUNT; ++i) aptl[i] = box[i];
    return TRUE;
}

namespace {

// Draws s with its base line at window point (x, y).
void DrawString(PSREC* ps, LONG x, LONG y, const QString& s, QRgb fore, const QRect* clipTo, bool mnemonic,
                bool underscore, bool strike) {
    QPainter* p = PainterOf(ps);
    if (!p) return;
    QFont f = ps->font->font;
    if (underscore) f.setUnderline(true);
    if (strike) f.setStrikeOut(true);
    p->setFont(f);
    p->setPen(QColor::fromRgb(fore));
    QImage* img = ImageOf(ps);
    const int H = ImageLogicalHeight(*img);
    const int bx = ps->ox + x;
    const int by = H - (ps->oy + y);
    if (clipTo) {
        p->save();
        p->setClipRect(*clipTo, Qt::IntersectClip);
    }
    if (mnemonic) {
        const QFontMetrics& m = ps->font->metrics;
        QRect r(bx, by - m.ascent(), m.horizontalAdvance(s) + 16, m.ascent() + m.descent());
        p->drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextSingleLine, s);
    } else {
        p->drawText(QPoint(bx, by), s);
    }
    if (clipTo) p->restore();
}

}  // namespace

LONG GpiCharStringAt(HPS hps, const POINTL* pptl, LONG lCount, PCCH pch) {
    PSREC* ps = PsOf(hps);
    if (!ps || !pptl || !pch) return GPI_ERROR;
    ps->pos = *pptl;
    return GpiCharString(hps, lCount, pch);
}

LONG GpiCharString(HPS hps, LONG lCount, PCCH pch) {
    PSREC* ps = PsOf(hps);
    if (!ps || !pch) return GPI_ERROR;
    QString s = DecodeText(pch, lCount);
    const QFontMetrics& m = ps->font->metrics;
    const LONG w = m.horizontalAdvance(s);
    if (ps->backMix == BM_OVERPAINT) {
        RECTL r{ps->pos.x, ps->pos.y - m.descent(), ps->pos.x + w, ps->pos.y + m.ascent()};
        GpiFillRectRGB(hps, &r, static_cast<LONG>(ColorOf(ps, ps->backColor, true) & 0xFFFFFF));
    }
    DrawString(ps, ps->pos.x, ps->pos.y, s, ColorOf(ps, ps->color, false), nullptr, false, false, false);
    ps->pos.x += w;
    return GPI_OK;
}

LONG GpiCharStringPosAt(HPS hps, const POINTL* pptlStart, const RECTL* prcl, ULONG fl, LONG lCount, PCCH pch,
                        const LONG* alAdx) {
    PSREC* ps = PsOf(hps);
    if (!ps || !pptlStart || !pch) return GPI_ERROR;
    if (prcl && (fl & CHS_OPAQUE)) {
        GpiFillRectRGB(hps, prcl, static_cast<LONG>(ColorOf(ps, ps->backColor, true) & 0xFFFFFF));
    }
    QRect clip;
    if (prcl && (fl & CHS_CLIP)) clip = ImageRect(ps, *prcl);
    const QRgb fore = ColorOf(ps, ps->color, false);
    if (alAdx) {
        std::vector<int> starts;
        QString s = DecodeText(pch, lCount, &starts);
        LONG x = pptlStart->x;
        for (LONG i = 0; i < lCount; ++i) {
            int a = starts[i], b = starts[i + 1];
            if (b > a) {
                DrawString(ps, x, pptlStart->y, s.mid(a, b - a), fore,
                           prcl && (fl & CHS_CLIP) ? &clip : nullptr, false, (fl & CHS_UNDERSCORE) != 0,
                           (fl & CHS_STRIKEOUT) != 0);
            }
            x += alAdx[i];
        }
        ps->pos = {x, pptlStart->y};
        return GPI_OK;
    }
    QString s = DecodeText(pch, lCount);
    DrawString(ps, pptlStart->x, pptlStart->y, s, fore, prcl && (fl & CHS_CLIP) ? &clip : nullptr, false,
               (fl & CHS_UNDERSCORE) != 0, (fl & CHS_STRIKEOUT) != 0);
    ps->pos = {pptlStart->x + ps->font->metrics.horizontalAdvance(s), pptlStart->y};
    return GPI_OK;
}

// WinDrawText's work: one line in a rectangle, aligned, with "~" mnemonics,
// word breaking and the extent query.
LONG GpiDrawTextBox(HPS hps, LONG cch, const char* text, RECTL* prcl, LONG fore, LONG back, ULONG fl) {
    PSREC* ps = PsOf(hps);
    if (!ps || !text || !prcl) return 0;
    if (cch < 0) cch = static_cast<LONG>(std::strlen(text));
    const QFontMetrics& m = ps->font->metrics;
    if (fl & 0x0040 /* DT_TEXTATTRS */) {
        fore = ps->color;
        back = ps->backColor;
    }
    const bool mnemonic = (fl & 0x2000) != 0;  // DT_MNEMONIC
    const LONG width = prcl->xRight - prcl->xLeft;

    // The bytes that go on this line.
    LONG used = cch;
    for (LONG i = 0; i < cch; ++i) {
        if (text[i] == '\n' || text[i] == '\r') {
            used = i;
            break;
        }
    }
    LONG consumed = used < cch ? used + 1 : used;
    if (used < cch && text[used] == '\r' && used + 1 < cch && text[used + 1] == '\n') consumed = used + 2;
    auto widthOf = [&](LONG n) {
        QString s = DecodeText(text, n);
        if (mnemonic) s.remove(QLatin1Char('~'));
        return m.horizontalAdvance(s);
    };
    if ((fl & 0x4000 /* DT_WORDBREAK */) && widthOf(used) > width) {
        // The most whole words that fit; at least one word.
        LONG fit = 0;
        for (LONG i = 0; i <= used; ++i) {
            if (i == used || text[i] == ' ') {
                if (widthOf(i) <= width)
                    fit = i;
                else
                    break;
            }
        }
        if (fit == 0) {
            while (fit < used && text[fit] != ' ') ++fit;
        }
        used = fit;
        consumed = fit;
        while (consumed < cch && text[consumed] == ' ') ++consumed;
    }

    QString s = DecodeText(text, used);
    if (mnemonic) {
        // "~x" underlines x: the host's own form is "&x", and a plain "&" doubles.
        s.replace(QLatin1Char('&'), QStringLiteral("&&"));
        s.replace(QLatin1Char('~'), QLatin1Char('&'));
    }
    QString plain = s;
    if (mnemonic) {
        plain.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        plain.remove(QLatin1Char('&'));
        plain.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    }
    const LONG tw = m.horizontalAdvance(plain);
    const LONG th = m.ascent() + m.descent();
    LONG x = prcl->xLeft;
    if (fl & 0x0100)
        x = prcl->xLeft + (width - tw) / 2;  // DT_CENTER
    else if (fl & 0x0200)
        x = prcl->xRight - tw;  // DT_RIGHT
    LONG top = prcl->yTop;
    if (fl & 0x0400)
        top = prcl->yTop - ((prcl->yTop - prcl->yBottom) - th + 1) / 2;  // DT_VCENTER
    else if (fl & 0x0800)
        top = prcl->yBottom + th;  // DT_BOTTOM
    const LONG baseline = top - m.ascent();

    if (fl & 0x0002) {  // DT_QUERYEXTENT
        *prcl = RECTL{x, top - th, x + tw, top};
        return consumed;
    }
    if (fl & 0x8000) {  // DT_ERASERECT
        GpiFillRectRGB(hps, prcl, static_cast<LONG>(ColorOf(ps, back, true) & 0xFFFFFF));
    } else if (ps->backMix == BM_OVERPAINT) {
        RECTL r{x, top - th, x + tw, top};
        GpiFillRectRGB(hps, &r, static_cast<LONG>(ColorOf(ps, back, true) & 0xFFFFFF));
    }
    QRgb fc = ColorOf(ps, fore, false);
    if (fl & 0x1000) fc = 0xFF808080;  // DT_HALFTONE
    QRect clip = ImageRect(ps, *prcl);
    DrawString(ps, x, baseline, mnemonic ? s : plain, fc, &clip, mnemonic, (fl & 0x0010) != 0,
               (fl & 0x0020) != 0);
    return consumed;
}

ULONG PlatformHostFontFamilies(CHAR (*aszFamilies)[32], ULONG cMax) {
    if (!aszFamilies || cMax == 0 || !QGuiApplication::instance()) return 0;
    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    families.removeDuplicates();
    ULONG n = 0;
    for (const QString& family : families) {
        if (n >= cMax) break;
        QByteArray name = family.toUtf8();
        if (name.isEmpty() || name.size() > 31) continue;  // a name that does not fit is left out, never cut
        std::memset(aszFamilies[n], 0, 32);
        std::memcpy(aszFamilies[n], name.constData(), static_cast<size_t>(name.size()));
        ++n;
    }
    return n;
}
