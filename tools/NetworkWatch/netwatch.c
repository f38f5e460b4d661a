// Keeps a process on this machine. Preloaded (LD_PRELOAD) into the tests and the demo:
// - connect(), sendto(), sendmsg() and sendmmsg() to an IPv4 or IPv6 address outside
//   loopback fail with ECONNREFUSED / ENETUNREACH (sendmmsg() sends the messages before the
//   first refused one and says how many, as it does when the kernel stops it);
// - getaddrinfo() and the gethostbyname() family of "localhost" and of names under
//   ".localhost" are answered here with 127.0.0.1 and ::1, no resolver asked: a resolver
//   would send such a name to the name server, and the resolver's own sockets are out of
//   reach of the wrappers above;
// - those of any other name answer "unknown name" without a resolver being asked, except for
//   numeric addresses, which are passed on (and stopped at connect() when outside);
// each refusal is appended as one line to the file named by MAERLUNE_NETWORK_WATCH_LOG.
// Names under the reserved ".test", ".example" and ".invalid" are answered "unknown" too but
// are not written down: tests use them as addresses that must never resolve.
#define _GNU_SOURCE
#include <arpa/inet.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

static void note(const char* what, const char* detail)
{
    const char* path = getenv("MAERLUNE_NETWORK_WATCH_LOG");
    if (!path || !*path)
        return;
    const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    char line[512];
    const int n = snprintf(line, sizeof line, "pid %d: %s %s\n", (int)getpid(), what, detail);
    if (n > 0) {
        ssize_t ignored = write(fd, line, (size_t)(n < (int)sizeof line ? n : (int)sizeof line - 1));
        (void)ignored;
    }
    close(fd);
}

static int endsWith(const char* name, const char* suffix)
{
    const size_t a = strlen(name), b = strlen(suffix);
    return a >= b && strcasecmp(name + a - b, suffix) == 0;
}

// 1: a loopback (or unspecified, for binds' peers) address; 0: outside; -1: not IP.
static int isLoopback(const struct sockaddr* address, socklen_t length, char* text, size_t size)
{
    if (!address)
        return -1;
    if (address->sa_family == AF_INET && length >= (socklen_t)sizeof(struct sockaddr_in)) {
        const struct sockaddr_in* v4 = (const struct sockaddr_in*)address;
        inet_ntop(AF_INET, &v4->sin_addr, text, (socklen_t)size);
        const unsigned long host = ntohl(v4->sin_addr.s_addr);
        return (host >> 24) == 127 || host == 0;
    }
    if (address->sa_family == AF_INET6 && length >= (socklen_t)sizeof(struct sockaddr_in6)) {
        const struct sockaddr_in6* v6 = (const struct sockaddr_in6*)address;
        inet_ntop(AF_INET6, &v6->sin6_addr, text, (socklen_t)size);
        if (IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr) || IN6_IS_ADDR_UNSPECIFIED(&v6->sin6_addr))
            return 1;
        if (IN6_IS_ADDR_V4MAPPED(&v6->sin6_addr))
            return v6->sin6_addr.s6_addr[12] == 127;
        return 0;
    }
    return -1;
}

int connect(int fd, const struct sockaddr* address, socklen_t length)
{
    static int (*real)(int, const struct sockaddr*, socklen_t);
    if (!real)
        real = (int (*)(int, const struct sockaddr*, socklen_t))dlsym(RTLD_NEXT, "connect");
    char text[INET6_ADDRSTRLEN + 1] = "";
    if (isLoopback(address, length, text, sizeof text) == 0) {
        note("connect refused:", text);
        errno = ECONNREFUSED;
        return -1;
    }
    return real(fd, address, length);
}

// Whether a datagram to @p address (none: the socket's connected peer, checked at connect())
// may go; written down when not.
static int mayReach(const void* address, socklen_t length)
{
    char text[INET6_ADDRSTRLEN + 1] = "";
    if (address && isLoopback((const struct sockaddr*)address, length, text, sizeof text) == 0) {
        note("datagram refused:", text);
        return 0;
    }
    return 1;
}

ssize_t sendto(int fd, const void* data, size_t size, int flags, const struct sockaddr* address, socklen_t length)
{
    static ssize_t (*real)(int, const void*, size_t, int, const struct sockaddr*, socklen_t);
    if (!real)
        real = (ssize_t(*)(int, const void*, size_t, int, const struct sockaddr*, socklen_t))dlsym(RTLD_NEXT, "sendto");
    if (!mayReach(address, length)) {
        errno = ENETUNREACH;
        return -1;
    }
    return real(fd, data, size, flags, address, length);
}

ssize_t sendmsg(int fd, const struct msghdr* message, int flags)
{
    static ssize_t (*real)(int, const struct msghdr*, int);
    if (!real)
        real = (ssize_t(*)(int, const struct msghdr*, int))dlsym(RTLD_NEXT, "sendmsg");
    if (message && !mayReach(message->msg_name, message->msg_namelen)) {
        errno = ENETUNREACH;
        return -1;
    }
    return real(fd, message, flags);
}

int sendmmsg(int fd, struct mmsghdr* messages, unsigned int count, int flags)
{
    static int (*real)(int, struct mmsghdr*, unsigned int, int);
    if (!real)
        real = (int (*)(int, struct mmsghdr*, unsigned int, int))dlsym(RTLD_NEXT, "sendmmsg");
    unsigned int allowed = 0;
    while (messages && allowed < count
        && mayReach(messages[allowed].msg_hdr.msg_name, messages[allowed].msg_hdr.msg_namelen))
        ++allowed;
    if (count > 0 && allowed == 0) {
        errno = ENETUNREACH;
        return -1;
    }
    return real(fd, messages, allowed, flags);
}

// 1: the name may be looked up; 0: refused and written down; 2: refused quietly; 3: a name
// of this machine, answered here.
static int mayLookUp(const char* name)
{
    if (!name || !*name)
        return 1;
    struct in6_addr any;
    if (inet_pton(AF_INET, name, &any) == 1 || inet_pton(AF_INET6, name, &any) == 1)
        return 1;
    if (strcasecmp(name, "localhost") == 0 || endsWith(name, ".localhost") || strcasecmp(name, "localhost.") == 0
        || endsWith(name, ".localhost."))
        return 3;
    if (endsWith(name, ".test") || endsWith(name, ".example") || endsWith(name, ".invalid")
        || strcasecmp(name, "example.com") == 0 || endsWith(name, ".example.com") || strcasecmp(name, "example.org") == 0
        || endsWith(name, ".example.org"))
        return 2;
    return 0;
}

typedef int (*GetAddrInfo)(const char*, const char*, const struct addrinfo*, struct addrinfo**);

// The answer for a name of this machine: 127.0.0.1 then ::1, as the hints allow, made by the
// real getaddrinfo() from the numeric addresses (so freeaddrinfo() frees it as usual).
static int lookUpLoopback(GetAddrInfo real, const char* service, const struct addrinfo* hints, struct addrinfo** result)
{
    struct addrinfo numeric;
    memset(&numeric, 0, sizeof numeric);
    if (hints)
        numeric = *hints;
    numeric.ai_flags = (numeric.ai_flags | AI_NUMERICHOST) & ~(AI_CANONNAME | AI_ADDRCONFIG | AI_V4MAPPED);
    const int family = hints ? hints->ai_family : AF_UNSPEC;
    struct addrinfo *v4 = NULL, *v6 = NULL;
    int error = EAI_FAMILY;
    if (family == AF_UNSPEC || family == AF_INET) {
        numeric.ai_family = AF_INET;
        error = real("127.0.0.1", service, &numeric, &v4);
    }
    if (family == AF_UNSPEC || family == AF_INET6) {
        numeric.ai_family = AF_INET6;
        const int error6 = real("::1", service, &numeric, &v6);
        if (!v4)
            error = error6;
    }
    if (!v4 && !v6)
        return error;
    if (!v4) {
        *result = v6;
        return 0;
    }
    struct addrinfo* last = v4;
    while (last->ai_next)
        last = last->ai_next;
    last->ai_next = v6;
    *result = v4;
    return 0;
}

int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints, struct addrinfo** result)
{
    static int (*real)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
    if (!real)
        real = (int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**))dlsym(
            RTLD_NEXT, "getaddrinfo");
    const int verdict = mayLookUp(node);
    if (verdict == 3)
        return lookUpLoopback(real, service, hints, result);
    if (verdict != 1) {
        if (verdict == 0)
            note("name lookup refused:", node);
        return EAI_NONAME;
    }
    return real(node, service, hints, result);
}

// The answer for a name of this machine in @p entry, its parts in @p buffer (the address,
// the address list, the empty alias list and the name): 127.0.0.1, or ::1 for AF_INET6.
// 0, or ERANGE when @p buffer is too small.
static int answerLoopback(const char* name, int family, struct hostent* entry, char* buffer, size_t size)
{
    const size_t addressSize = family == AF_INET6 ? sizeof(struct in6_addr) : sizeof(struct in_addr);
    const size_t pointers = 3 * sizeof(char*);
    const size_t nameSize = strlen(name) + 1;
    // The pointers first, where the buffer is aligned for them.
    const size_t skew = (size_t)buffer % sizeof(char*) ? sizeof(char*) - (size_t)buffer % sizeof(char*) : 0;
    if (size < skew + pointers + addressSize + nameSize)
        return ERANGE;
    char** list = (char**)(buffer + skew);
    char* address = buffer + skew + pointers;
    char* host = address + addressSize;
    if (family == AF_INET6) {
        memcpy(address, &in6addr_loopback, addressSize);
    } else {
        const struct in_addr loopback = { htonl(INADDR_LOOPBACK) };
        memcpy(address, &loopback, addressSize);
    }
    memcpy(host, name, nameSize);
    list[0] = address;
    list[1] = NULL;
    list[2] = NULL;
    entry->h_name = host;
    entry->h_aliases = list + 2;
    entry->h_addrtype = family == AF_INET6 ? AF_INET6 : AF_INET;
    entry->h_length = (int)addressSize;
    entry->h_addr_list = list;
    return 0;
}

// The one answer shared by every call of the non-reentrant forms, as theirs is.
static struct hostent* sharedAnswer(const char* name, int family)
{
    static struct hostent entry;
    static char buffer[512];
    if (answerLoopback(name, family, &entry, buffer, sizeof buffer) != 0) {
        h_errno = NO_RECOVERY;
        return NULL;
    }
    return &entry;
}

struct hostent* gethostbyname(const char* name)
{
    static struct hostent* (*real)(const char*);
    if (!real)
        real = (struct hostent * (*)(const char*)) dlsym(RTLD_NEXT, "gethostbyname");
    const int verdict = mayLookUp(name);
    if (verdict == 3)
        return sharedAnswer(name, AF_INET);
    if (verdict != 1) {
        if (verdict == 0)
            note("name lookup refused:", name);
        h_errno = HOST_NOT_FOUND;
        return NULL;
    }
    return real(name);
}

struct hostent* gethostbyname2(const char* name, int family)
{
    static struct hostent* (*real)(const char*, int);
    if (!real)
        real = (struct hostent * (*)(const char*, int)) dlsym(RTLD_NEXT, "gethostbyname2");
    const int verdict = mayLookUp(name);
    if (verdict == 3)
        return sharedAnswer(name, family);
    if (verdict != 1) {
        if (verdict == 0)
            note("name lookup refused:", name);
        h_errno = HOST_NOT_FOUND;
        return NULL;
    }
    return real(name, family);
}

int gethostbyname2_r(const char* name, int family, struct hostent* entry, char* buffer, size_t size,
    struct hostent** result, int* error)
{
    static int (*real)(const char*, int, struct hostent*, char*, size_t, struct hostent**, int*);
    if (!real)
        real = (int (*)(const char*, int, struct hostent*, char*, size_t, struct hostent**, int*))dlsym(
            RTLD_NEXT, "gethostbyname2_r");
    const int verdict = mayLookUp(name);
    if (verdict == 3) {
        const int status = answerLoopback(name, family, entry, buffer, size);
        *result = status == 0 ? entry : NULL;
        *error = status == 0 ? 0 : NETDB_INTERNAL;
        return status;
    }
    if (verdict != 1) {
        if (verdict == 0)
            note("name lookup refused:", name);
        *result = NULL;
        *error = HOST_NOT_FOUND;
        return 0;
    }
    return real(name, family, entry, buffer, size, result, error);
}

int gethostbyname_r(
    const char* name, struct hostent* entry, char* buffer, size_t size, struct hostent** result, int* error)
{
    static int (*real)(const char*, struct hostent*, char*, size_t, struct hostent**, int*);
    if (!real)
        real = (int (*)(const char*, struct hostent*, char*, size_t, struct hostent**, int*))dlsym(
            RTLD_NEXT, "gethostbyname_r");
    if (mayLookUp(name) != 1)
        return gethostbyname2_r(name, AF_INET, entry, buffer, size, result, error);
    return real(name, entry, buffer, size, result, error);
}
