; DOSSTATE.COM: prints the interrupt vectors a program has to leave as it found them, the BIOS
; tick count, how channel 0 of the timer is programmed and the highest count read from it, so a
; test can compare them before and after a program and time it:
;   08=F000:FEA5 09=... 1B=... 1C=... 23=... 24=...
;   ticks=0012ABCD
;   pit=36
;   count=FFFE
; (segment:offset in hexadecimal; the ticks, 18.2 a second since midnight, too; pit: the access
; and mode bits of channel 0's status from the read-back command, 36h for the BIOS's square wave;
; count: at the BIOS's rate the channel counts down from 65536, so the highest count read is near
; FFFF, where a program that left it at 1 kHz leaves counts below 04AAh).

bits 16
cpu 8086
org 0x100

start:
    xor ax, ax
    mov es, ax
    mov si, vectors
    mov cx, vector_count
.vector:
    lodsb
    mov bl, al
    call put_byte
    mov al, '='
    call put_char
    xor bh, bh
    shl bx, 1
    shl bx, 1
    mov ax, [es:bx + 2]
    call put_word
    mov al, ':'
    call put_char
    mov ax, [es:bx]
    call put_word
    mov al, ' '
    cmp cx, 1
    jne .separated
    mov al, 13
    call put_char
    mov al, 10
.separated:
    call put_char
    loop .vector

    mov dx, ticks_label
    mov ah, 0x09
    int 0x21
    mov ax, 0x40
    mov es, ax
    cli
    mov ax, [es:0x6E]
    mov bx, [es:0x6C]
    sti
    call put_word
    mov ax, bx
    call put_word
    mov dx, pit_label
    mov ah, 0x09
    int 0x21
    mov al, 0xE2              ; read-back: the status of channel 0
    out 0x43, al
    in al, 0x40
    and al, 0x3F
    call put_byte
    mov dx, count_label
    mov ah, 0x09
    int 0x21
    xor bx, bx              ; the highest count so far
    xor cx, cx              ; 65536 reads
.count:
    xor al, al              ; latch channel 0
    out 0x43, al
    in al, 0x40
    mov ah, al
    in al, 0x40
    xchg al, ah
    cmp ax, bx
    jbe .lower
    mov bx, ax
.lower:
    loop .count
    mov ax, bx
    call put_word
    mov dx, line_end
    mov ah, 0x09
    int 0x21
    mov ax, 0x4C00
    int 0x21

; put_word: AX in four hexadecimal digits. put_byte: AL in two. put_char: AL. Keep BX, CX, SI.
put_word:
    push ax
    mov al, ah
    call put_byte
    pop ax
put_byte:
    push ax
    push cx
    mov cl, 4
    shr al, cl
    call put_digit
    pop cx
    pop ax
put_digit:
    and al, 15
    add al, '0'
    cmp al, '9'
    jbe put_char
    add al, 'A' - '9' - 1
put_char:
    push ax
    push dx
    mov dl, al
    mov ah, 0x02
    int 0x21
    pop dx
    pop ax
    ret

vectors: db 0x08, 0x09, 0x1B, 0x1C, 0x23, 0x24
vector_count equ $ - vectors
ticks_label: db "ticks=$"
pit_label: db 13, 10, "pit=$"
count_label: db 13, 10, "count=$"
line_end: db 13, 10, "$"
