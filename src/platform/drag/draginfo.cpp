// The drag service's records: string handles, DRAGINFO blocks with their
// items, and the rendering mechanism and format strings of an item.
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "dos/dos_host.h"
#include "drag/drag_internal.h"
#include "pm/pm.h"

namespace {

// Handles count up from 1 and are never reused while the program runs, so
// a stale handle never names another text.
std::map<HSTR, std::string> g_strings;
// Starts at 1 because 0 stands for no string: DrgAddStrHandle answers it for a null pointer and
// DrgDeleteDraginfoStrHandles skips it.
HSTR g_nextString = 1;

// Kept beside the DRAGINFO and not in it, so the mark is no field of the block that callers fill
// in.
struct INFOREC {
    bool inDrag = false;
};
// An address is in this map from DrgAllocDraginfo until DrgFreeDraginfo; the other calls check it
// here before they read the block.
std::map<PDRAGINFO, INFOREC> g_infos;

// The result is a view into the caller's text, which must outlive it. A text of blanks only gives
// an empty view.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Splits at the commas that lie outside <> and () pairs.
std::vector<std::string_view> SplitTop(std::string_view s) {
    std::vector<std::string_view> parts;
    // One counter serves both kinds of bracket. In "<a,b>,(c,d)x(e)" the comma after a is met at
    // depth 1 and stays, the one after > at depth 0 and splits, which leaves "<a,b>" and
    // "(c,d)x(e)".
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '<' || c == '(') ++depth;
        // A stray closing bracket leaves the depth at 0, so the commas after it still split.
        if ((c == '>' || c == ')') && depth > 0) --depth;
        if (c == ',' && depth == 0) {
            parts.push_back(Trim(s.substr(start, i - start)));
            start = i + 1;
        }
    }
    // No comma ends the last part. An empty text therefore gives one empty part, which EntryOffers
    // turns down.
    parts.push_back(Trim(s.substr(start)));
    return parts;
}

std::vector<std::string_view> SplitAll(std::string_view s) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // Runs one step past the text so that its end closes the last part as a comma does. The size
    // test must stay first, as s[i] is out of range there.
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == ',') {
            parts.push_back(Trim(s.substr(start, i - start)));
            start = i + 1;
        }
    }
    return parts;
}

bool Matches(std::string_view have, PCSZ want) {
    return !want || have == want;
}

// One entry of an RMF string: "<mech,fmt>" or "(m1,m2,...)x(f1,f2,...)".
bool EntryOffers(std::string_view e, PCSZ mech, PCSZ fmt) {
    if (e.size() >= 2 && e.front() == '<' && e.back() == '>') {
        std::vector<std::string_view> pair = SplitAll(e.substr(1, e.size() - 2));
        // Exactly two names are needed: "<a>" and "<a,b,c>" offer nothing, even when both wanted
        // names are null.
        return pair.size() == 2 && Matches(pair[0], mech) && Matches(pair[1], fmt);
    }
    if (e.empty() || e.front() != '(') return false;
    const size_t close = e.find(')');
    if (close == std::string_view::npos) return false;
    std::string_view rest = Trim(e.substr(close + 1));
    if (rest.empty() || (rest.front() != 'x' && rest.front() != 'X')) return false;
    rest = Trim(rest.substr(1));
    if (rest.size() < 2 || rest.front() != '(' || rest.back() != ')') return false;
    // The two lists are searched apart because a cross product offers each mechanism with each
    // format: "(a,b)x(c,d)" offers a with d as well as b with c.
    bool mechOk = false, fmtOk = false;
    for (std::string_view m : SplitAll(e.substr(1, close - 1))) mechOk = mechOk || Matches(m, mech);
    for (std::string_view f : SplitAll(rest.substr(1, rest.size() - 2))) fmtOk = fmtOk || Matches(f, fmt);
    return mechOk && fmtOk;
}

// The pointer goes to the string inside the map. Adding other handles leaves it valid; deleting
// this handle ends it.
const std::string* TextOf(HSTR h) {
    auto it = g_strings.find(h);
    return it == g_strings.end() ? nullptr : &it->second;
}

}  // namespace

// ---------------------------------------------------------------------------
// String handles

HSTR DrgAddStrHandle(PCSZ psz) {
    if (!psz) return 0;
    const HSTR h = g_nextString++;
    g_strings[h] = psz;
    return h;
}

BOOL DrgDeleteStrHandle(HSTR hstr) {
    return g_strings.erase(hstr) ? TRUE : FALSE;
}

ULONG DrgQueryStrName(HSTR hstr, ULONG cbBuffer, PSZ pBuffer) {
    if (!pBuffer || cbBuffer == 0) return 0;
    const std::string* s = TextOf(hstr);
    if (!s) {
        pBuffer[0] = '\0';
        return 0;
    }
    // cbBuffer is at least 1 here, so the subtraction cannot wrap. A text of 5 bytes and a buffer
    // of 4 give n = 3, with the NUL at index 3.
    const size_t n = std::min<size_t>(s->size(), cbBuffer - 1);
    std::memcpy(pBuffer, s->data(), n);
    pBuffer[n] = '\0';
    return static_cast<ULONG>(n);
}

ULONG DrgQueryStrNameLen(HSTR hstr) {
    const std::string* s = TextOf(hstr);
    return s ? static_cast<ULONG>(s->size()) : 0;
}

BOOL DrgDeleteDraginfoStrHandles(PDRAGINFO pdinfo) {
    if (!DragInfoKnown(pdinfo)) return FALSE;
    std::set<HSTR> handles;
    for (ULONG i = 0; i < pdinfo->cditem; ++i) {
        const DRAGITEM* it = DrgQueryDragitemPtr(pdinfo, i);
        for (HSTR h :
             {it->hstrType, it->hstrRMF, it->hstrContainerName, it->hstrSourceName, it->hstrTargetName}) {
            if (h) handles.insert(h);
        }
    }
    // The items keep their old handle values; TextOf finds no text for them from here on.
    for (HSTR h : handles) DrgDeleteStrHandle(h);
    return TRUE;
}

// ---------------------------------------------------------------------------
// DRAGINFO

PDRAGINFO DrgAllocDraginfo(ULONG cditem) {
    // The upper limit is what the USHORT cditem can hold: 65536 items would be stored as 0.
    if (cditem == 0 || cditem > 0xFFFF) return nullptr;
    const size_t cb = sizeof(DRAGINFO) + cditem * sizeof(DRAGITEM);
    // Zeroed memory matters for the string handles: an item not yet set has 0 in them, which the
    // delete loop passes over.
    auto* p = static_cast<PDRAGINFO>(std::calloc(1, cb));
    if (!p) return nullptr;
    p->cbDraginfo = static_cast<ULONG>(cb);
    p->cbDragitem = sizeof(DRAGITEM);
    p->usOperation = DO_DEFAULT;
    p->cditem = static_cast<USHORT>(cditem);
    g_infos[p] = INFOREC{};
    return p;
}

bool DragInfoKnown(PDRAGINFO pdinfo) {
    return pdinfo && g_infos.count(pdinfo) != 0;
}

void DragInfoSetInDrag(PDRAGINFO pdinfo, bool inDrag) {
    auto it = g_infos.find(pdinfo);
    if (it != g_infos.end()) it->second.inDrag = inDrag;
}

BOOL DrgAccessDraginfo(PDRAGINFO pdinfo) {
    return DragInfoKnown(pdinfo) ? TRUE : FALSE;
}

BOOL DrgFreeDraginfo(PDRAGINFO pdinfo) {
    auto it = g_infos.find(pdinfo);
    if (it == g_infos.end()) return FALSE;
    // A target in the same process frees the record while the drag still
    // runs: the source's DrgDrag needs it until it returns.
    if (it->second.inDrag) return FALSE;
    // The entry has to go together with the block, or DragInfoKnown would go on accepting freed
    // memory.
    g_infos.erase(it);
    std::free(pdinfo);
    return TRUE;
}

ULONG DrgQueryDragitemCount(PDRAGINFO pdinfo) {
    return DragInfoKnown(pdinfo) ? pdinfo->cditem : 0;
}

PDRAGITEM DrgQueryDragitemPtr(PDRAGINFO pdinfo, ULONG i) {
    if (!DragInfoKnown(pdinfo) || i >= pdinfo->cditem) return nullptr;
    // The byte cast makes sizeof(DRAGINFO) count bytes; the final + i then steps in whole
    // DRAGITEMs.
    return reinterpret_cast<PDRAGITEM>(reinterpret_cast<BYTE*>(pdinfo) + sizeof(DRAGINFO)) + i;
}

BOOL DrgQueryDragitem(PDRAGINFO pdinfo, ULONG cbBuffer, PDRAGITEM pditem, ULONG iItem) {
    PDRAGITEM src = DrgQueryDragitemPtr(pdinfo, iItem);
    if (!src || !pditem) return FALSE;
    // A short buffer gets just the front of the item, so its later fields stay as the caller had
    // them.
    std::memcpy(pditem, src, std::min<size_t>(cbBuffer, sizeof(DRAGITEM)));
    return TRUE;
}

BOOL DrgSetDragitem(PDRAGINFO pdinfo, PDRAGITEM pditem, ULONG cbBuffer, ULONG iItem) {
    PDRAGITEM dst = DrgQueryDragitemPtr(pdinfo, iItem);
    // Unlike the query, this insists on a full-size buffer, because the assignment below reads a
    // whole DRAGITEM.
    if (!dst || !pditem || cbBuffer < sizeof(DRAGITEM)) return FALSE;
    *dst = *pditem;
    return TRUE;
}

// ---------------------------------------------------------------------------
// Mechanisms, formats and types

BOOL DrgVerifyRMF(PDRAGITEM pditem, PCSZ pszMech, PCSZ pszFmt) {
    if (!pditem) return FALSE;
    const std::string* rmf = TextOf(pditem->hstrRMF);
    if (!rmf) return FALSE;
    for (std::string_view e : SplitTop(*rmf)) {
        if (EntryOffers(e, pszMech, pszFmt)) return TRUE;
    }
    return FALSE;
}

BOOL DrgVerifyType(PDRAGITEM pditem, PCSZ pszType) {
    // A null type is refused here, whereas DrgVerifyRMF takes a null name as matching any.
    if (!pditem || !pszType) return FALSE;
    const std::string* type = TextOf(pditem->hstrType);
    if (!type) return FALSE;
    for (std::string_view t : SplitAll(*type)) {
        if (t == pszType) return TRUE;
    }
    return FALSE;
}

// ---------------------------------------------------------------------------
// Helpers of the drag and of drops from other applications

USHORT DragOperationForKeys(USHORT kbd) {
    const bool ctrl = (kbd & KC_CTRL) != 0, shift = (kbd & KC_SHIFT) != 0;
    // Both keys must be tested before either alone, or Ctrl with Shift would come out as a copy.
    if (ctrl && shift) return DO_LINK;
    if (ctrl) return DO_COPY;
    if (shift) return DO_MOVE;
    return DO_DEFAULT;
}

// Joins container and name with exactly one backslash added where needed: "C:\" and "C:\DOCS" both
// work. dosPath is left untouched when the answer is false.
bool DragItemDosPath(PDRAGITEM item, std::string& dosPath) {
    const std::string* container = item ? TextOf(item->hstrContainerName) : nullptr;
    const std::string* name = item ? TextOf(item->hstrSourceName) : nullptr;
    if (!container || !name || container->empty() || name->empty()) return false;
    dosPath = *container;
    if (dosPath.back() != '\\') dosPath += '\\';
    dosPath += *name;
    return true;
}

PDRAGINFO DragInfoFromHostPaths(const std::vector<std::string>& hostPaths, bool moveOffered) {
    struct FOUND {
        std::string container, name;
        bool directory;
    };
    // The usable paths are gathered first, since the block's size must be known before it is
    // allocated. Paths that cannot be mapped are left out without failing the rest.
    std::vector<FOUND> found;
    for (const std::string& host : hostPaths) {
        char dos[264];
        if (!DosHostFromHostPath(host, dos, sizeof dos)) continue;
        std::string full = dos;
        const size_t slash = full.rfind('\\');
        // A drive's root itself is no file to drop.
        if (slash == std::string::npos || slash + 1 >= full.size()) continue;
        FOUND f;
        f.name = full.substr(slash + 1);
        f.container = full.substr(0, slash);
        if (f.container.size() == 2) f.container += '\\';  // "C:" -> "C:\"
        FILESTATUS3 st{};
        // When the query fails the object counts as a plain file.
        f.directory =
            DosQueryPathInfo(dos, FIL_STANDARD, &st, sizeof st) == 0 && (st.attrFile & FILE_DIRECTORY);
        found.push_back(std::move(f));
    }
    if (found.empty()) return nullptr;
    PDRAGINFO info = DrgAllocDraginfo(static_cast<ULONG>(found.size()));
    if (!info) return nullptr;
    info->hwndSource = 0;
    for (size_t i = 0; i < found.size(); ++i) {
        DRAGITEM item{};
        item.ulItemID = static_cast<ULONG>(i);
        item.hstrType = DrgAddStrHandle("Unknown");
        item.hstrRMF = DrgAddStrHandle("<DRM_OS2FILE,DRF_UNKNOWN>");
        item.hstrContainerName = DrgAddStrHandle(found[i].container.c_str());
        item.hstrSourceName = DrgAddStrHandle(found[i].name.c_str());
        // Source and target name share one handle, so deleting one of them removes the text of
        // both.
        item.hstrTargetName = item.hstrSourceName;
        item.fsControl = found[i].directory ? DC_CONTAINER : 0;
        item.fsSupportedOps = moveOffered ? (DO_COPYABLE | DO_MOVEABLE) : DO_COPYABLE;
        // The item is copied, and with it the handles pass to the DRAGINFO. DrgFreeDraginfo does
        // not delete them, so DrgDeleteDraginfoStrHandles has to run before it, while the items
        // can still be read.
        DrgSetDragitem(info, &item, sizeof item, static_cast<ULONG>(i));
    }
    return info;
}
