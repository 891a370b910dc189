; The real-mode start of a packed DOS program (format: platform/dos/pack/lz_pack.cpp). The load
; module is this code, its parameter block, then the packed image. It moves itself and the packed
; image above the memory the unpacked program uses, unpacks the image to its link address (offset 0
; of the load segment) and enters it as DOS would have: CS = LOAD, DS = ES = PSP, SS:SP unchanged.
;
; The build step patches the parameter block; the MZ header's minimum memory covers the moved
; copy, and SS:SP (the program's own real-mode stack in its .bss) lies between the unpacked image
; and the copy, so nothing this code writes touches the stack.

bits 16
cpu 8086
org 0

; In: CS = LOAD, DS = ES = PSP, SS:SP = the program's real-mode stack.
unpack_entry:
    mov bp, es                    ; PSP, for the program
    mov ax, cs
    mov ds, ax
    add ax, [move_paragraphs]
    mov es, ax
    mov cx, [module_bytes]        ; the copy lies above the module and may overlap it: backwards
    mov si, cx
    dec si
    mov di, si
    std
    rep movsb
    cld
    push es
    mov ax, moved
    push ax
    retf

; CS = DS = the copy. ES:DI = the unpacked image, DS:SI = the packed stream, DL = flag bits with a
; 1 bit behind the last one still to be used (80h: none left).
moved:
    push cs
    pop ds
    mov ax, ds
    sub ax, [move_paragraphs]
    mov es, ax
    xor di, di
    mov si, packed_image
    mov dl, 0x80
    jmp .check
.next:
    call next_bit
    jc .copy
    movsb
    jmp .check
.copy:
    call gamma                    ; h + 1
    dec cx
    mov bh, cl
    lodsb
    mov bl, al                    ; BX = offset - 1
    call gamma                    ; length - 1
    inc cx
    push si
    push ds
    mov si, di
    sub si, bx
    dec si
    push es
    pop ds
    rep movsb
    pop ds
    pop si
.check:
    cmp di, [image_bytes]
    jb .next
    push es
    push word [entry_offset]
    mov ds, bp
    mov es, bp
    retf

; Out: CF = the next bit of the stream. Keeps everything but DL, SI and the flags.
next_bit:
    add dl, dl
    jnz .have
    mov dl, [si]                  ; flags unchanged: CF = 1 is the new end marker
    inc si
    adc dl, dl
.have:
    ret

; Out: CX = the next gamma number of the stream. Keeps everything but CX, DL, SI and the flags.
gamma:
    mov cx, 1
.more:
    call next_bit
    jnc .done
    call next_bit
    adc cx, cx
    jmp .more
.done:
    ret

; The parameter block, the last 8 bytes of this code (the layout PackModule writes).
move_paragraphs: dw 0             ; where the copy goes, in paragraphs above the load segment
module_bytes:    dw 0             ; bytes of the load module
image_bytes:     dw 0             ; bytes of the unpacked image
entry_offset:    dw 0             ; the program's entry in the load segment
packed_image:
