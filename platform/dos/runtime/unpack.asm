; The real-mode start of a packed DOS program (format: platform/dos/pack/lz_pack.cpp). The load
; module is this code, its parameter block, then the packed image. It moves itself and the packed
; image above the memory the unpacked program uses, unpacks the image to its link address (offset 0
; of the load segment) and enters it as DOS would have: CS = LOAD, DS = ES = PSP, SS:SP unchanged.
;
; The build step patches the parameter block; the MZ header's minimum memory covers the moved
; copy, and SS:SP (the program's own real-mode stack in its .bss) lies between the unpacked image
; and the copy, so neither the move nor the unpacking writes over the stack this code uses.

bits 16
cpu 8086
org 0

; The next bit of the stream into CF. DL holds the flag bits still to be used, followed by a 1 bit
; (80h: none left); a new flag byte comes from CS:SI. Changes DL, SI and the flags.
%macro next_bit 0
    add dl, dl
    jnz %%have
    mov dl, [cs:si]               ; flags unchanged: CF = 1 is the new end marker
    inc si
    adc dl, dl
%%have:
%endmacro

; In: CS = LOAD, DS = ES = PSP, SS:SP = the program's real-mode stack.
unpack_entry:
    push es                       ; PSP, for the program
    mov ax, cs
    mov ds, ax
    add ax, [move_paragraphs]
    mov es, ax
    mov cx, [module_bytes]        ; the copy lies above the module and may overlap it: backwards
    mov si, cx
    sub si, 2
    mov di, si
    shr cx, 1
    std
    rep movsw
    cld
    push es
    mov ax, moved
    push ax
    retf

; CS = the copy, CS:SI = the packed stream, DS:DI = ES:DI = the unpacked image, BP = its end.
moved:
    mov ax, cs
    sub ax, [cs:move_paragraphs]
    mov ds, ax
    mov es, ax
    xor di, di
    mov si, packed_image
    mov bp, [cs:image_bytes]
    mov dl, 0x80
    jmp .check
.next:
    next_bit
    jc .copy
    mov al, [cs:si]
    inc si
    stosb
    cmp di, bp
    jb .next
    jmp .done
.copy:
    call gamma                    ; h + 1
    dec cx
    mov bh, cl
    mov bl, [cs:si]               ; BX = offset - 1
    inc si
    call gamma                    ; length - 1
    inc cx
    mov ax, si
    lea si, [di - 1]
    sub si, bx
    rep movsb
    mov si, ax
.check:
    cmp di, bp
    jb .next
.done:
    pop ax                        ; PSP
    push es
    push word [cs:entry_offset]
    mov ds, ax
    mov es, ax
    retf

; Out: CX = the next gamma number of the stream. Changes CX, DL, SI and the flags.
gamma:
    mov cx, 1
.more:
    next_bit
    jnc .done
    next_bit
    adc cx, cx
    jmp .more
.done:
    ret

; The parameter block, the last 8 bytes of this code (the layout PackModule writes).
move_paragraphs: dw 0             ; where the copy goes, in paragraphs above the load segment
module_bytes:    dw 0             ; bytes of the load module, a whole number of paragraphs
image_bytes:     dw 0             ; bytes of the unpacked image
entry_offset:    dw 0             ; the program's entry in the load segment
packed_image:
