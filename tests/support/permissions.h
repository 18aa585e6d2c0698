#pragma once
// Permission checks as an ordinary user meets them, for tests that run as
// root: while an object lives, the calling thread works without the
// capabilities that let root pass read, write and search permissions. Does
// nothing where the thread has none of them.
namespace panthel_test {

class WithoutPermissionOverride {
public:
    WithoutPermissionOverride();
    ~WithoutPermissionOverride();
    WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
    WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;

private:
    unsigned saved_[2] = {0, 0};
    bool changed_ = false;
};

}  // namespace panthel_test
