; CTRLBRK.COM N: stays resident and, N ticks of the timer after it was loaded, delivers one
; Ctrl-Break as the PC BIOS keyboard handler does when the key is pressed: it empties the
; keyboard buffer, sets bit 7 of the BIOS break flag (0040:0071h), issues INT 1Bh and then stores
; the word 0000h in the buffer. A test's stand-in for the key: DOSBox does not turn keys sent into
; its window into a Ctrl-Break. Runs from the timer tick (INT 1Ch, the old handler chained), so
; the break arrives in interrupt context, whatever the program in front is doing.
; Without a tick count it ends with exit code 1. Every copy loaded fires once, on its own count.

bits 16
cpu 8086
org 0x100

%define BIOS_DATA 0x40
%define KEY_HEAD 0x1A           ; offsets in BIOS_DATA
%define KEY_TAIL 0x1C
%define BREAK_FLAG 0x71
%define KEY_START 0x80          ; the buffer's bounds, as every AT-class BIOS records them
%define KEY_END 0x82

start:
    jmp install

old_tick:  dd 0
countdown: dw 0                 ; ticks left; 0 once the break is delivered

; INT 1Ch: counts down, delivers the break at 0, then hands the tick on.
tick:
    cmp word [cs:countdown], 0
    je .chain
    dec word [cs:countdown]
    jnz .chain
    push ax
    push bx
    push ds
    mov ax, BIOS_DATA
    mov ds, ax
    mov bx, [KEY_START]
    mov [KEY_HEAD], bx
    mov [KEY_TAIL], bx
    or byte [BREAK_FLAG], 0x80
    int 0x1B
    mov bx, [KEY_TAIL]
    mov word [bx], 0
    inc bx
    inc bx
    cmp bx, [KEY_END]
    jb .stored
    mov bx, [KEY_START]
.stored:
    mov [KEY_TAIL], bx
    pop ds
    pop bx
    pop ax
.chain:
    jmp far [cs:old_tick]
resident_end:

; The tick count from the command tail (decimal, blanks before it), the hook, and the rest of the
; program's memory given back.
install:
    mov si, 0x81
    xor ax, ax
    mov cx, 10
.blank:
    lodsb
    cmp al, ' '
    je .blank
    xor bx, bx
.digit:
    sub al, '0'
    cmp al, 9
    ja .parsed
    xchg ax, bx
    mul cx
    add bx, ax
    xor ax, ax
    lodsb
    jmp .digit
.parsed:
    test bx, bx
    jnz .hook
    mov dx, usage
    mov ah, 0x09
    int 0x21
    mov ax, 0x4C01
    int 0x21
.hook:
    mov [countdown], bx
    mov ax, 0x351C
    int 0x21
    mov [old_tick], bx
    mov [old_tick + 2], es
    mov dx, tick
    mov ax, 0x251C
    int 0x21
    mov es, [0x2C]              ; the environment is not needed resident
    mov ah, 0x49
    int 0x21
    mov dx, (resident_end - $$ + 0x100 + 15) / 16
    mov ax, 0x3100
    int 0x21

usage: db "Syntax: CTRLBRK ticks", 13, 10, "$"
