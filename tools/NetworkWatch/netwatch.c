// Keeps a process on this machine. Preloaded (LD_PRELOAD) into the tests and the demo:
// - connect() and sendto() to an IPv4 or IPv6 address outside loopback fail with
//   ECONNREFUSED / ENETUNREACH;
// - getaddrinfo() and gethostbyname() of a name other than "localhost" (or one under
//   ".localhost") answer "unknown name" without a resolver being asked, except for numeric
//   addresses, which are passed on (and stopped at connect() when outside);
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

ssize_t sendto(int fd, const void* data, size_t size, int flags, const struct sockaddr* address, socklen_t length)
{
    static ssize_t (*real)(int, const void*, size_t, int, const struct sockaddr*, socklen_t);
    if (!real)
        real = (ssize_t(*)(int, const void*, size_t, int, const struct sockaddr*, socklen_t))dlsym(RTLD_NEXT, "sendto");
    char text[INET6_ADDRSTRLEN + 1] = "";
    if (address && isLoopback(address, length, text, sizeof text) == 0) {
        note("datagram refused:", text);
        errno = ENETUNREACH;
        return -1;
    }
    return real(fd, data, size, flags, address, length);
}

// 1: the name may be looked up; 0: refused and written down; 2: refused quietly.
static int mayLookUp(const char* name)
{
    if (!name || !*name)
        return 1;
    struct in6_addr any;
    if (inet_pton(AF_INET, name, &any) == 1 || inet_pton(AF_INET6, name, &any) == 1)
        return 1;
    if (strcasecmp(name, "localhost") == 0 || endsWith(name, ".localhost") || strcasecmp(name, "localhost.") == 0)
        return 1;
    if (endsWith(name, ".test") || endsWith(name, ".example") || endsWith(name, ".invalid")
        || strcasecmp(name, "example.com") == 0 || endsWith(name, ".example.com") || strcasecmp(name, "example.org") == 0
        || endsWith(name, ".example.org"))
        return 2;
    return 0;
}

int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints, struct addrinfo** result)
{
    static int (*real)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
    if (!real)
        real = (int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**))dlsym(
            RTLD_NEXT, "getaddrinfo");
    const int verdict = mayLookUp(node);
    if (verdict != 1) {
        if (verdict == 0)
            note("name lookup refused:", node);
        return EAI_NONAME;
    }
    return real(node, service, hints, result);
}

struct hostent* gethostbyname(const char* name)
{
    static struct hostent* (*real)(const char*);
    if (!real)
        real = (struct hostent * (*)(const char*)) dlsym(RTLD_NEXT, "gethostbyname");
    const int verdict = mayLookUp(name);
    if (verdict != 1) {
        if (verdict == 0)
            note("name lookup refused:", name);
        h_errno = HOST_NOT_FOUND;
        return NULL;
    }
    return real(name);
}
