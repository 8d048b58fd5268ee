// Accounts other than root for the tests of who may read and write a file, and a child process
// that runs a check as one of them. The ids need no entry in the system's user list.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace other_users {

constexpr uid_t U1 = 61001;  // the saving user, a member of Proj
constexpr uid_t U2 = 61002;
constexpr uid_t U3 = 61003;  // another member of Proj
constexpr gid_t Proj = 62001;
constexpr gid_t Secret = 62002;  // no test user is a member

struct Account {
    uid_t uid;
    gid_t gid;
    std::vector<gid_t> groups;
};

inline Account User1() { return {U1, U1, {U1, Proj}}; }
inline Account User2() { return {U2, U2, {U2}}; }

// Runs check in a child as account (root's rights given up); its result (0 = all as expected)
// is the exit status. 100: the rights could not be given up; 200 + N: killed by signal N.
inline int RunAs(const Account& account, const std::function<int()>& check)
{
    const pid_t child = fork();
    if (child == 0) {
        if (setgroups(account.groups.size(), account.groups.data()) != 0 || setgid(account.gid) != 0 ||
            setuid(account.uid) != 0)
            _exit(100);
        _exit(check());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200 + WTERMSIG(status);
}

// An access ACL in the form the kernel stores as the xattr "system.posix_acl_access".
struct AclEntry {
    std::uint16_t tag;  // the constants below
    std::uint16_t perm;  // 4 read, 2 write, 1 execute
    std::uint32_t id = 0xFFFFFFFF;  // for named users and groups
};
constexpr std::uint16_t UserObj = 0x01, NamedUser = 0x02, GroupObj = 0x04, NamedGroup = 0x08, Mask = 0x10,
                        Other = 0x20;

// Entries in the kernel's order: by tag, then by id.
inline QByteArray Acl(std::initializer_list<AclEntry> entries)
{
    QByteArray value;
    const auto put = [&value](std::uint32_t number, int bytes) {
        for (int i = 0; i < bytes; ++i)
            value += static_cast<char>((number >> (8 * i)) & 0xFF);
    };
    put(2, 4);  // the version
    for (const AclEntry& entry : entries) {
        put(entry.tag, 2);
        put(entry.perm, 2);
        put(entry.id, 4);
    }
    return value;
}

inline QByteArray Attribute(const QByteArray& path, const char* name)
{
    QByteArray value(65536, '\0');
    const ssize_t size = getxattr(path.constData(), name, value.data(), value.size());
    return size < 0 ? QByteArray("<none>") : value.left(size);
}

inline bool SetAttribute(const QByteArray& path, const char* name, const QByteArray& value)
{
    return setxattr(path.constData(), name, value.constData(), value.size(), 0) == 0;
}

// Whether the file system at path keeps user xattrs and ACLs.
inline bool HasAttributesAndAcls(const QByteArray& path)
{
    const QByteArray acl = Acl({{UserObj, 6}, {GroupObj, 4}, {Other, 4}});
    return SetAttribute(path, "user.quelmora-probe", "1") && removexattr(path.constData(), "user.quelmora-probe") == 0 &&
           SetAttribute(path, "system.posix_acl_access", acl);
}

}  // namespace other_users
