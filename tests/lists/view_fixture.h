#pragma once
// A DIRVIEW built in memory from a few entries, for the sorting, filter and
// marking tests.
#include <deque>
#include <string>
#include <vector>

#include "records/records.h"
#include "dos/dos.h"

namespace lists_test {

// Packed date and time as the file system gives them.
constexpr USHORT Date(int year, int month, int day) {
    return static_cast<USHORT>(((year - 1980) << 9) | (month << 5) | day);
}
constexpr USHORT Time(int hours, int minutes, int seconds) {
    return static_cast<USHORT>((hours << 11) | (minutes << 5) | (seconds / 2));
}

struct ViewFixture {
    ViewFixture() {
        entries.reserve(256);  // the name pointers and slots must not move
        view.mode = VIEW_FILES;
    }
    ViewFixture(const ViewFixture&) = delete;
    ViewFixture& operator=(const ViewFixture&) = delete;

    FILEENTRY* File(const std::string& name, ULONGLONG bytes = 0, USHORT date = Date(1995, 6, 1),
                    USHORT time = Time(12, 0, 0), bool hidden = false) {
        return Add(name, hidden ? (bytes | SIZE_HIDDEN) : bytes, date, time, hidden ? FILE_HIDDEN : 0);
    }
    FILEENTRY* Dir(const std::string& name, USHORT date = Date(1995, 6, 1), USHORT time = Time(12, 0, 0)) {
        return Add(name, SIZE_DIRECTORY, date, time, FILE_DIRECTORY);
    }
    FILEENTRY* Add(const std::string& name, ULONGLONG size, USHORT date, USHORT time, ULONG attributes) {
        names.push_back(name);
        entries.push_back(FILEENTRY{names.back().data(), size, date, time, attributes, 0});
        Relink();
        return &entries.back();
    }
    // The slots in the order the entries were added.
    void Relink() {
        slots.clear();
        for (FILEENTRY& e : entries) slots.push_back(&e);
        slots.push_back(nullptr);
        view.indexArray = slots.data();
        view.count = static_cast<LONG>(entries.size());
    }
    std::vector<std::string> Order() const {
        std::vector<std::string> out;
        for (LONG i = 0; i < view.count; ++i) out.emplace_back(view.indexArray[i]->name);
        return out;
    }
    std::vector<std::string> Marked() const {
        std::vector<std::string> out;
        for (LONG i = 0; i < view.count; ++i) {
            if (view.indexArray[i]->marked) out.emplace_back(view.indexArray[i]->name);
        }
        return out;
    }

    std::deque<std::string> names;  // stable addresses for the name pointers
    std::vector<FILEENTRY> entries;
    std::vector<FILEENTRY*> slots;
    DIRVIEW view{};
};

}  // namespace lists_test
