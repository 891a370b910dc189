; The few C library routines the compiler and the core call: block moves and compares, strlen,
; setjmp and longjmp. cdecl; each keeps EBX, ESI, EDI and EBP and leaves the direction flag clear.

bits 32
cpu 386

global memcpy
global memmove
global memset
global memcmp
global strlen
global setjmp
global _setjmp
global longjmp

section .text

; void* memcpy(void* dst, const void* src, size_t n): dwords, then the last 0-3 bytes.
memcpy:
    push esi
    push edi
    mov edi, [esp + 12]
    mov esi, [esp + 16]
    mov ecx, [esp + 20]
.forward:
    mov eax, edi
    mov edx, ecx
    shr ecx, 2
    rep movsd
    mov ecx, edx
    and ecx, 3
    rep movsb
    pop edi
    pop esi
    ret

; void* memmove(void* dst, const void* src, size_t n): copies backwards when dst lies inside src.
memmove:
    push esi
    push edi
    mov edi, [esp + 12]
    mov esi, [esp + 16]
    mov ecx, [esp + 20]
    mov eax, edi
    sub eax, esi
    cmp eax, ecx
    jae memcpy.forward
    mov eax, edi
    lea esi, [esi + ecx - 1]
    lea edi, [edi + ecx - 1]
    std
    rep movsb
    cld
    pop edi
    pop esi
    ret

; void* memset(void* dst, int value, size_t n)
memset:
    push edi
    mov edi, [esp + 8]
    movzx eax, byte [esp + 12]
    mov ecx, [esp + 16]
    mov edx, edi
    imul eax, eax, 0x01010101
    push ecx
    shr ecx, 2
    rep stosd
    pop ecx
    and ecx, 3
    rep stosb
    mov eax, edx
    pop edi
    ret

; int memcmp(const void* a, const void* b, size_t n): the difference of the first unequal bytes.
memcmp:
    push esi
    push edi
    mov esi, [esp + 12]
    mov edi, [esp + 16]
    mov ecx, [esp + 20]
    xor eax, eax
    repe cmpsb
    je .equal
    movzx eax, byte [esi - 1]
    movzx edx, byte [edi - 1]
    sub eax, edx
.equal:
    pop edi
    pop esi
    ret

; size_t strlen(const char* s)
strlen:
    push edi
    mov edi, [esp + 8]
    mov edx, edi
    xor eax, eax
    mov ecx, -1
    repne scasb
    lea eax, [edi - 1]
    sub eax, edx
    pop edi
    ret

; int setjmp(jmp_buf env): stores EBX, ESI, EDI, EBP, ESP and the return address; returns 0.
setjmp:
_setjmp:
    mov edx, [esp + 4]
    mov [edx], ebx
    mov [edx + 4], esi
    mov [edx + 8], edi
    mov [edx + 12], ebp
    lea ecx, [esp + 4]
    mov [edx + 16], ecx
    mov ecx, [esp]
    mov [edx + 20], ecx
    xor eax, eax
    ret

; void longjmp(jmp_buf env, int value): back to the setjmp, which returns value (1 for 0).
longjmp:
    mov edx, [esp + 4]
    mov eax, [esp + 8]
    test eax, eax
    jnz .value
    inc eax
.value:
    mov ebx, [edx]
    mov esi, [edx + 4]
    mov edi, [edx + 8]
    mov ebp, [edx + 12]
    mov esp, [edx + 16]
    jmp [edx + 20]
