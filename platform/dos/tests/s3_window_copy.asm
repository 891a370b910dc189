; S3COPY.COM: the window-offset-8000h copy on DOSBox's S3 card, shown without our runtime: plain
; real mode, no protected mode, no interrupt handler or reflection, no bank switch but bank 0.
; For each delay of 0, 5, ..., 95 ms it sets text mode 3, waits the delay (INT 15h 86h), sets VESA
; mode 110h (640x480, 15 bits), fills the first KiB of window A (bank 0) with a pattern, waits four
; BIOS ticks and compares the KiB at window offset 8000h, which nothing writes, with the pattern.
; It prints one mark per delay, "C" where that KiB became a copy of the first, "-" where it kept
; what the mode set left there (zeros), then ends in text mode with exit code 0:
;   copy at 0-95 ms: --CCCCCCCC----------

bits 16
cpu 8086
org 0x100

%define DELAYS 20
%define DELAY_US 5000
%define PATTERN_BYTES 0x400

start:
    xor si, si                ; the delay's index
.delay:
    mov ax, 0x0003
    int 0x10
    mov ax, DELAY_US
    mul si                    ; DX:AX = microseconds
    mov cx, dx
    mov dx, ax
    mov ah, 0x86
    int 0x15
    mov ax, 0x4F02
    mov bx, 0x0110
    int 0x10
    mov ax, 0x4F05            ; window A at bank 0
    xor bx, bx
    xor dx, dx
    int 0x10

    mov ax, 0xA000
    mov es, ax
    xor di, di
    mov cx, PATTERN_BYTES
.fill:
    mov al, cl                ; never 0, so the zeros at 8000h cannot match it
    or al, 0x80
    stosb
    loop .fill

    push ds
    mov ax, 0x40
    mov ds, ax
    mov bx, [0x6C]
    add bx, 4
.wait:
    sti
    hlt
    cmp [0x6C], bx
    jne .wait
    pop ds

    push si
    push ds
    push es
    pop ds
    xor si, si
    mov di, 0x8000
    mov cx, PATTERN_BYTES
    repe cmpsb
    pop ds
    pop si
    mov al, '-'
    jne .mark
    mov al, 'C'
.mark:
    mov [marks + si], al
    inc si
    cmp si, DELAYS
    jb .delay

    mov ax, 0x0003
    int 0x10
    mov dx, report
    mov ah, 0x09
    int 0x21
    mov ax, 0x4C00
    int 0x21

report: db "copy at 0-95 ms: "
marks: times DELAYS db '?'
       db 13, 10, "$"
