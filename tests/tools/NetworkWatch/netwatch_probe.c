// What the network watch's self-test runs under the watch: one datagram sent with sendmsg()
// or sendmmsg(), or one name looked up with getaddrinfo(), printing what came of it.
// Usage: netwatch_probe sendmsg|sendmmsg ADDRESS... | lookup|lookup_r|lookup6 NAME
// (getaddrinfo(), gethostbyname_r(), gethostbyname2() for AF_INET6)
// Exit status: 0 sent (every message) or resolved; 3 refused; 4 sendmmsg sent only some;
// 2 not resolved; 1 wrong use.
#define _GNU_SOURCE
#include <arpa/inet.h>
#include <errno.h>
#include <netdb.h>
#include <netinet/in.h>
#include <stdio.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

// Gives 1 only for dotted IPv4 text; a host name or an IPv6 address makes inet_pton() return 0, so
// the caller stops before sending.
static int toAddress(const char* text, struct sockaddr_in* address)
{
    memset(address, 0, sizeof *address);
    address->sin_family = AF_INET;
    address->sin_port = htons(9);
    return inet_pton(AF_INET, text, &address->sin_addr) == 1;
}

int main(int argc, char** argv)
{
    if (argc < 3)
        return 1;
    if (strcmp(argv[1], "lookup") == 0) {
        struct addrinfo hints;
        // Zeroed hints leave ai_family at AF_UNSPEC, so the list can mix IPv4 and IPv6 entries.
        // Fixing the socket type avoids the same address coming back once per type.
        memset(&hints, 0, sizeof hints);
        hints.ai_socktype = SOCK_STREAM;
        struct addrinfo* result = NULL;
        const int error = getaddrinfo(argv[2], "80", &hints, &result);
        if (error != 0) {
            printf("not resolved: %s\n", gai_strerror(error));
            return 2;
        }
        for (const struct addrinfo* at = result; at; at = at->ai_next) {
            char text[INET6_ADDRSTRLEN] = "";
            const void* bytes = at->ai_family == AF_INET ? (const void*)&((struct sockaddr_in*)at->ai_addr)->sin_addr
                                                         : (const void*)&((struct sockaddr_in6*)at->ai_addr)->sin6_addr;
            inet_ntop(at->ai_family, bytes, text, sizeof text);
            printf("%s port %d\n", text,
                ntohs(at->ai_family == AF_INET ? ((struct sockaddr_in*)at->ai_addr)->sin_port
                                               : ((struct sockaddr_in6*)at->ai_addr)->sin6_port));
        }
        freeaddrinfo(result);
        return 0;
    }
    if (strcmp(argv[1], "lookup_r") == 0 || strcmp(argv[1], "lookup6") == 0) {
        struct hostent entry;
        struct hostent* found = NULL;
        // Backing store for the names and address lists that entry points into, so it has to live
        // until the printing loop is done.
        char buffer[1024];
        int error = 0;
        // Index 6 is the first character after "lookup": '_' in lookup_r, '6' in lookup6.
        if (argv[1][6] == '_')
            gethostbyname_r(argv[2], &entry, buffer, sizeof buffer, &found, &error);
        else
            found = gethostbyname2(argv[2], AF_INET6);
        if (!found) {
            printf("not resolved\n");
            return 2;
        }
        // The address list ends with a null pointer, not a count.
        for (char** at = found->h_addr_list; *at; ++at) {
            char text[INET6_ADDRSTRLEN] = "";
            inet_ntop(found->h_addrtype, *at, text, sizeof text);
            printf("%s named %s\n", text, found->h_name);
        }
        return 0;
    }
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return 1;
    enum { Most = 8 };
    // Addresses past the eighth are ignored: with ten given, count is 8, and the sendmmsg result
    // is measured against 8.
    const int count = argc - 2 < Most ? argc - 2 : Most;
    struct sockaddr_in addresses[Most];
    char payload[] = "probe";
    // sizeof counts the terminating NUL, so each datagram carries 6 bytes. Sending only reads the
    // data, so every message can share this one iovec.
    struct iovec data = { payload, sizeof payload };
    struct mmsghdr messages[Most];
    memset(messages, 0, sizeof messages);
    for (int i = 0; i < count; ++i) {
        if (!toAddress(argv[i + 2], &addresses[i]))
            return 1;
        messages[i].msg_hdr.msg_name = &addresses[i];
        messages[i].msg_hdr.msg_namelen = sizeof addresses[i];
        messages[i].msg_hdr.msg_iov = &data;
        messages[i].msg_hdr.msg_iovlen = 1;
    }
    // Only the first address is used here, yet all of them were parsed above, so a malformed later
    // one ends the run with 1 and nothing sent.
    if (strcmp(argv[1], "sendmsg") == 0) {
        if (sendmsg(fd, &messages[0].msg_hdr, 0) < 0) {
            printf("refused: %s\n", strerror(errno));
            return 3;
        }
        return 0;
    }
    if (strcmp(argv[1], "sendmmsg") == 0) {
        // An error is returned only when the first message fails; a later failure shortens the
        // count. If the second of three is refused, this prints "sent 1 of 3" and exits with 4.
        const int sent = sendmmsg(fd, messages, (unsigned int)count, 0);
        printf("sent %d of %d\n", sent, count);
        if (sent < 0)
            return 3;
        return sent == count ? 0 : 4;
    }
    return 1;
}
