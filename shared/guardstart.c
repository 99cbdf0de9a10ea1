/* The guard's entry point and the little it needs of a C library
 * (guardsys.h): errno, the environment, the memory functions the compiler
 * may call, and an allocator on whole mappings, which serves the few
 * growing lists of a guard well enough. */

#include "shared/guardsys.h"

int errno;
char** environ;

int main(int argc, char** argv);

/* Called from _start with the stack as the kernel left it: argc, the
 * arguments, NULL, the environment, NULL. */
__attribute__((used, noreturn)) void guard_start(long* stack)
{
    const int argc = (int)stack[0];
    char** argv = (char**)(stack + 1);
    environ = argv + argc + 1;
    _exit(main(argc, argv));
}

__asm__(".text\n"
        ".global _start\n"
        "_start:\n"
        "  xor %ebp, %ebp\n"
        "  mov %rsp, %rdi\n"
        "  and $-16, %rsp\n"
        "  call guard_start\n"
        "  hlt\n");

/* The child starts on its own stack with fn and arg on top; the parent
 * returns the clone's result. (Sharing the caller's stack, as vfork()
 * would, lets the child overwrite what the parent reads on its return.) */
__asm__(".text\n"
        ".global guard_vfork_call\n"
        "guard_vfork_call:\n"
        "  sub $16, %rdx\n"
        "  mov %rdi, 0(%rdx)\n"
        "  mov %rsi, 8(%rdx)\n"
        "  mov %rdx, %rsi\n"
        "  mov $0x4111, %edi\n" /* CLONE_VM | CLONE_VFORK | SIGCHLD */
        "  xor %edx, %edx\n"
        "  xor %r10d, %r10d\n"
        "  xor %r8d, %r8d\n"
        "  mov $56, %eax\n" /* __NR_clone */
        "  syscall\n"
        "  test %rax, %rax\n"
        "  jnz 1f\n"
        "  xor %ebp, %ebp\n"
        "  pop %rax\n"
        "  pop %rdi\n"
        "  call *%rax\n"
        "  mov %eax, %edi\n"
        "  mov $231, %eax\n" /* __NR_exit_group */
        "  syscall\n"
        "  hlt\n"
        "1:\n"
        "  ret\n");

void* memcpy(void* to, const void* from, size_t n)
{
    unsigned char* t = (unsigned char*)to;
    const unsigned char* f = (const unsigned char*)from;
    while (n--)
        *t++ = *f++;
    return to;
}

void* memmove(void* to, const void* from, size_t n)
{
    unsigned char* t = (unsigned char*)to;
    const unsigned char* f = (const unsigned char*)from;
    if (t < f) {
        while (n--)
            *t++ = *f++;
    } else {
        while (n--)
            t[n] = f[n];
    }
    return to;
}

void* memset(void* to, int c, size_t n)
{
    unsigned char* t = (unsigned char*)to;
    while (n--)
        *t++ = (unsigned char)c;
    return to;
}

int memcmp(const void* a, const void* b, size_t n)
{
    const unsigned char* x = (const unsigned char*)a;
    const unsigned char* y = (const unsigned char*)b;
    for (; n; --n, ++x, ++y)
        if (*x != *y)
            return *x < *y ? -1 : 1;
    return 0;
}

/* Each block is a mapping of its own with its length in front. */
enum { kBlockHeader = 16 };

void* malloc(size_t size)
{
    const size_t total = size + kBlockHeader;
    const long p = guard_syscall(__NR_mmap, 0, (long)total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p < 0 && p > -4096) {
        errno = (int)-p;
        return NULL;
    }
    *(size_t*)p = total;
    return (char*)p + kBlockHeader;
}

void* realloc(void* old, size_t size)
{
    if (!old)
        return malloc(size);
    char* base = (char*)old - kBlockHeader;
    const size_t total = size + kBlockHeader;
    const long p = guard_syscall(__NR_mremap, (long)base, (long)*(size_t*)base, (long)total, MREMAP_MAYMOVE, 0, 0);
    if (p < 0 && p > -4096) {
        errno = (int)-p;
        return NULL;
    }
    *(size_t*)p = total;
    return (char*)p + kBlockHeader;
}

void free(void* p)
{
    if (!p)
        return;
    char* base = (char*)p - kBlockHeader;
    guard_syscall(__NR_munmap, (long)base, (long)*(size_t*)base, 0, 0, 0, 0);
}
