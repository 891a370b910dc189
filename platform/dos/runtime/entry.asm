; The real-mode start of every DOS program of this project and its bridge to 32-bit protected mode.
;
; Memory model: the image is linked at offset 0 and loaded by DOS at segment LOAD (CS at entry).
; All four protected-mode descriptors have the base IMAGE = LOAD * 16, so an offset in the image
; is the same number in real and protected mode. The 32-bit descriptors reach 4 GiB: a linear
; address L of conventional memory is the 32-bit pointer L - IMAGE (the sum wraps at 2^32).
; The viewer's window A, its heap blocks and the PSP are reached that way.
;
; Interrupts: the interrupt controller keeps its DOS vectors. In protected mode IRQ 0-7 arrive on
; 08h-0Fh, the vectors of processor exceptions: the controller's in-service register tells the two
; apart. IRQs (and IRQ 8-15 on 70h-77h) are reflected to the real-mode handlers, so the BIOS clock
; and keyboard keep working. Exceptions end in dos_processor_fault (C++).
;
; The millisecond clock: once started, channel 0 of the timer runs at about 1 kHz and INT 08h is
; dos_timer_handler, in real mode, reached directly there and through the reflection in
; protected mode. It hands the BIOS's handler one tick every 65,536 input counts, as before.
;
; Everything real-mode code touches lives in .text16 at the start of the image, below 64 KiB.

bits 16
cpu 386

%define SEL_CODE32 0x08
%define SEL_DATA32 0x10
%define SEL_CODE16 0x18
%define SEL_DATA16 0x20
%define RM_STACK_SIZE 4096
%define PM_STACK_SIZE 16384
%define IDT_VECTORS 0x78
%define PIT_DIVISOR 1193      ; input counts per millisecond (1,193,182 Hz / 1,000.15 Hz)
%define TIMER_VECTOR_ENTRY 0x08 * 4

extern dos_start32
extern dos_processor_fault
extern __bss_start
extern __memory_end

global dos_entry
global dos_image_base
global dos_psp_segment
global dos_load_segment
global dos_break_flag
global dos_break_handler
global dos_critical_error_handler
global dos_real_int
global dos_real_far_call
global dos_real_halt
global dos_millisecond_count
global dos_timer_start
global dos_timer_stop
global dos_rm_stack
global dos_rm_stack_top

section .text16 progbits alloc exec write align=16

; --- Data used in both modes -------------------------------------------------------------------

dos_image_base:   dd 0        ; linear address of image offset 0
dos_psp_segment:  dw 0
dos_load_segment: dw 0
rm_stack_segment: dw 0
dos_break_flag:   db 0        ; set by the Ctrl-Break handlers
reflect_vector:   db 0
real_routine:     dw 0        ; near address of the real-mode routine call_real runs
far_target:       dd 0        ; segment:offset of dos_real_far_call
pm_esp:           dd 0        ; protected-mode stack while real-mode code runs
dos_millisecond_count: dd 0   ; interrupts of the millisecond timer since it started
bios_timer:       dd 0        ; the INT 08h handler found at the start, for the chain
tick_fraction:    dw 0        ; input counts since the BIOS's last tick, modulo 65,536

; The register block of dos_real_int and dos_real_far_call (the layout of RealRegs).
reg_block:
reg_eax:   dd 0
reg_ebx:   dd 0
reg_ecx:   dd 0
reg_edx:   dd 0
reg_esi:   dd 0
reg_edi:   dd 0
reg_ebp:   dd 0
reg_ds:    dw 0
reg_es:    dw 0
reg_flags: dw 0
           dw 0
REG_BLOCK_DWORDS equ ($ - reg_block) / 4

align 8
gdt:
    dq 0
    dw 0xFFFF, 0            ; 08h: 32-bit code, 4 GiB
    db 0, 0x9A, 0xCF, 0
    dw 0xFFFF, 0            ; 10h: 32-bit data, 4 GiB
    db 0, 0x92, 0xCF, 0
    dw 0xFFFF, 0            ; 18h: 16-bit code, 64 KiB (the way back to real mode)
    db 0, 0x9A, 0x00, 0
    dw 0xFFFF, 0            ; 20h: 16-bit data, 64 KiB (real-mode segment limits)
    db 0, 0x92, 0x00, 0
gdt_end:

gdtr:    dw gdt_end - gdt - 1
         dd 0               ; IMAGE + gdt
pm_idtr: dw IDT_VECTORS * 8 - 1
         dd 0               ; IMAGE + idt
rm_idtr: dw 0x3FF
         dd 0

v86_message: db "Error: the processor runs in virtual 8086 mode (EMM386 or another memory manager); "
             db "start DOS without it.", 13, 10, "$"
cpu_message: db "32-bit CPU required.", 13, 10, "$"

; --- Start ----------------------------------------------------------------------------------------

; DOS entry: CS = LOAD, DS = ES = PSP, SS:SP = the real-mode stack (from the MZ header).
dos_entry:
    mov ax, cs
    mov ds, ax
    mov [dos_psp_segment], es
    mov [dos_load_segment], ax
    mov [rm_stack_segment], ss

    ; A 386 can set the flags' bits 12-15 in real mode; an 8086 or 186 keeps them set, a 286
    ; keeps them clear.
    pushf
    pushf
    pop ax
    and ax, 0x0FFF
    push ax
    popf
    pushf
    pop ax
    and ax, 0xF000
    cmp ax, 0xF000
    je .old_cpu
    or ax, 0xF000
    push ax
    popf
    pushf
    pop ax
    popf
    test ax, 0xF000
    jnz .cpu_ok
    jmp .old_cpu_flags_restored
.old_cpu:
    popf
.old_cpu_flags_restored:
    mov dx, cpu_message
    mov ah, 0x09
    int 0x21
    mov ax, 0x4CFF
    int 0x21

.cpu_ok:
    smsw ax
    test al, 1
    jz .real_mode
    mov dx, v86_message
    mov ah, 0x09
    int 0x21
    mov ax, 0x4C01
    int 0x21

.real_mode:
    ; Keep only the memory the program needs, so the heap can come from DOS.
    mov ebx, __memory_end + 15
    shr ebx, 4
    add bx, [dos_load_segment]
    sub bx, [dos_psp_segment]
    mov ah, 0x4A
    int 0x21

    xor eax, eax
    mov ax, cs
    shl eax, 4
    mov [dos_image_base], eax
    mov si, gdt + 8
    mov cx, 4
.patch_descriptor:
    mov [si + 2], ax
    mov edx, eax
    shr edx, 16
    mov [si + 4], dl
    add si, 8
    loop .patch_descriptor
    mov edx, eax
    add edx, gdt
    mov [gdtr + 2], edx
    add eax, idt
    mov [pm_idtr + 2], eax
    mov ax, cs
    mov [..@return_segment], ax

    cli
    o32 lgdt [gdtr]
    o32 lidt [pm_idtr]
    mov eax, cr0
    or al, 1
    mov cr0, eax
    jmp dword SEL_CODE32:start32

bits 32
; Protected mode for the first time: clear .bss, take the protected-mode stack, run the program.
start32:
    mov ax, SEL_DATA32
    mov ds, ax
    mov es, ax
    mov fs, ax
    mov gs, ax
    mov ss, ax
    cld
    mov edi, __bss_start
    mov ecx, __memory_end
    sub ecx, edi
    xor eax, eax
    rep stosb
    mov esp, pm_stack_top
    mov edi, idt
    mov eax, isr_stubs
    mov cl, 0x20
    call fill_gates
    add edi, (0x70 - 0x20) * 8
    mov cl, 8
    call fill_gates
    sti
    call dos_start32          ; never returns
    hlt

; Writes CL interrupt gates from EDI on, for the stubs from EAX on. In: ECX < 256, the gates zero.
; Out: EDI and EAX behind the last gate and stub.
fill_gates:
    mov [edi], ax
    mov word [edi + 2], SEL_CODE32
    mov byte [edi + 5], 0x8E  ; present 32-bit interrupt gate
    add eax, ISR_STUB_SIZE
    add edi, 8
    loop fill_gates
    ret

; --- Real-mode calls ------------------------------------------------------------------------------

; call_real: runs the real-mode routine whose near address is in real_routine, on the real-mode
; stack, with DS = ES = LOAD and IF = 0 on entry, and comes back to protected mode.
; In: IF = 0, protected-mode flat selectors. Out: the same; EAX, EBX, ECX, EDX, ESI, EDI, EBP
; are whatever the routine left. ESP is kept.
call_real:
    mov [pm_esp], esp
    jmp SEL_CODE16:.protected16
bits 16
.protected16:
    mov ax, SEL_DATA16
    mov ds, ax
    mov es, ax
    mov fs, ax
    mov gs, ax
    mov ss, ax
    lidt [rm_idtr]
    mov eax, cr0
    and al, 0xFE
    mov cr0, eax
    db 0xEA                   ; jmp far LOAD:.real
    dw .real
..@return_segment: dw 0
.real:
    mov ax, cs
    mov ds, ax
    mov es, ax
    mov ss, [rm_stack_segment]
    mov sp, RM_STACK_SIZE
    call [real_routine]
    cli
    mov ax, cs
    mov ds, ax
    o32 lgdt [gdtr]
    o32 lidt [pm_idtr]
    mov eax, cr0
    or al, 1
    mov cr0, eax
    jmp dword SEL_CODE32:.back32
bits 32
.back32:
    mov ax, SEL_DATA32
    mov ds, ax
    mov es, ax
    mov fs, ax
    mov gs, ax
    mov ss, ax
    mov esp, [pm_esp]
    cld
    ret

bits 16
; Loads the register block into the registers (DS and ES last). In: DS = LOAD.
load_registers:
    mov ax, [reg_es]
    mov es, ax
    mov eax, [reg_eax]
    mov ebx, [reg_ebx]
    mov ecx, [reg_ecx]
    mov edx, [reg_edx]
    mov esi, [reg_esi]
    mov edi, [reg_edi]
    mov ebp, [reg_ebp]
    push word [reg_ds]
    pop ds
    ret

; Stores the registers, DS, ES and the flags into the register block. Keeps every register but DS.
store_registers:
    pushf
    push ds
    push cs
    pop ds
    pop word [reg_ds]
    pop word [reg_flags]
    mov [reg_es], es
    mov [reg_eax], eax
    mov [reg_ebx], ebx
    mov [reg_ecx], ecx
    mov [reg_edx], edx
    mov [reg_esi], esi
    mov [reg_edi], edi
    mov [reg_ebp], ebp
    ret

; Real-mode routines for call_real.
real_int:
    call load_registers
    sti
    db 0xCD                   ; int imm8
int_number: db 0
    cli
    jmp store_registers

real_far_call:
    call load_registers
    sti
    call far [cs:far_target]
    cli
    jmp store_registers

real_halt:
    sti
    hlt
    cli
    ret

real_reflect:
    xor ax, ax
    mov es, ax
    movzx bx, byte [reflect_vector]
    shl bx, 2
    pushf
    call far [es:bx]
    ret

bits 32
; void dos_real_int(uint32_t vector, RealRegs* regs): software interrupt `vector` in real mode
; with the block's registers; the block receives the registers and flags afterwards.
; cdecl; keeps EBX, ESI, EDI, EBP and the interrupt flag.
dos_real_int:
    mov eax, [esp + 4]
    pushfd
    cli
    mov [int_number], al
    mov word [real_routine], real_int
    jmp real_call_with_block

; void dos_real_far_call(uint32_t farAddress, RealRegs* regs): far call of segment:offset in
; real mode with the block's registers; the block receives them afterwards. As dos_real_int.
dos_real_far_call:
    mov eax, [esp + 4]
    pushfd
    cli
    mov [far_target], eax
    mov word [real_routine], real_far_call

; Shared tail of the two: [esp] = saved flags, [esp + 12] = the block.
real_call_with_block:
    push ebx
    push esi
    push edi
    push ebp
    mov esi, [esp + 28]
    mov edi, reg_block
    mov ecx, REG_BLOCK_DWORDS
    rep movsd
    call call_real
    mov esi, reg_block
    mov edi, [esp + 28]
    mov ecx, REG_BLOCK_DWORDS
    rep movsd
    pop ebp
    pop edi
    pop esi
    pop ebx
    popfd
    ret

; void dos_real_halt(): halts the processor in real mode until the next interrupt has been served.
dos_real_halt:
    pushfd
    cli
    push ebx
    push esi
    push edi
    push ebp
    mov word [real_routine], real_halt
    call call_real
    pop ebp
    pop edi
    pop esi
    pop ebx
    popfd
    ret

; --- The millisecond timer ---------------------------------------------------------------------

; void dos_timer_start(): INT 08h to dos_timer_handler (the old handler kept for the chain) and
; channel 0 at PIT_DIVISOR, with interrupts off over both, so that no interrupt at the fast rate
; reaches the BIOS's handler and none at the slow rate ours (the part of a tick that had passed at
; the start is lost to the BIOS count). void dos_timer_stop(): the handler and the BIOS's rate
; (mode 3, 65,536 counts) back, the same way. cdecl; each keeps the interrupt flag.
dos_timer_start:
    pushfd
    cli
    mov edx, TIMER_VECTOR_ENTRY
    sub edx, [dos_image_base]
    mov eax, [edx]
    mov [bios_timer], eax
    mov ax, [dos_load_segment]
    shl eax, 16
    mov ax, dos_timer_handler
    mov [edx], eax
    mov word [tick_fraction], 0
    mov al, 0x34              ; channel 0, low byte then high byte, mode 2 (rate generator)
    mov cx, PIT_DIVISOR
    jmp set_timer

dos_timer_stop:
    pushfd
    cli
    mov edx, TIMER_VECTOR_ENTRY
    sub edx, [dos_image_base]
    mov eax, [bios_timer]
    mov [edx], eax
    mov al, 0x36              ; channel 0, low byte then high byte, mode 3 (square wave)
    xor cx, cx                ; 65,536

; In: [esp] = the caller's flags, AL = control word, CX = count.
set_timer:
    out 0x43, al
    mov al, cl
    out 0x40, al
    mov al, ch
    out 0x40, al
    popfd
    ret

; --- Interrupts in protected mode -----------------------------------------------------------------

; One stub per gate, for the exceptions (00h-1Fh) and IRQ 8-15 (70h-77h): each pushes its vector.
isr_stubs:
%assign v 0
%rep IDT_VECTORS
  %if v < 0x20 || v >= 0x70
    push byte v
    jmp near isr_common
  %endif
  %assign v v + 1
%endrep
ISR_STUB_SIZE equ 7

; [esp] = vector, then the processor's frame (with an error code for the exceptions that push one).
isr_common:
    pushad
    mov ebx, [esp + 32]
    cmp bl, 0x70
    jae .reflect
    cmp bl, 0x08
    jb .exception
    cmp bl, 0x0F
    ja .exception
    mov al, 0x0B              ; read the in-service register
    out 0x20, al
    in al, 0x20
    mov ah, al
    mov al, 0x0A              ; back to the request register, the BIOS's default
    out 0x20, al
    lea ecx, [ebx - 8]
    shr ah, cl
    test ah, 1
    jnz .reflect
    cmp bl, 0x0F              ; IRQ 7 not in service: spurious, no end of interrupt due
    je .done
.exception:
    ; Exceptions 08h, 0Ah-0Eh and 11h push an error code in front of EIP.
    mov eax, [esp + 36]
    cmp bl, 0x08
    je .error_code
    cmp bl, 0x11
    je .error_code
    cmp bl, 0x0A
    jb .fault
    cmp bl, 0x0E
    ja .fault
.error_code:
    mov eax, [esp + 40]
.fault:
    push eax
    push ebx
    call dos_processor_fault  ; never returns
.reflect:
    mov [reflect_vector], bl
    mov word [real_routine], real_reflect
    call call_real
.done:
    popad
    add esp, 4
    iretd

; --- Real-mode handlers ---------------------------------------------------------------------------

bits 16
; INT 08h (IRQ 0) while channel 0 runs at PIT_DIVISOR: one millisecond more; every 65,536 input
; counts the BIOS's handler takes the interrupt (its tick count and midnight flag, INT 1Ch and the
; end of interrupt), otherwise the end of interrupt is given here.
dos_timer_handler:
    inc dword [cs:dos_millisecond_count]
    add word [cs:tick_fraction], PIT_DIVISOR
    jc .bios_tick
    push ax
    mov al, 0x20              ; non-specific end of interrupt
    out 0x20, al
    pop ax
    iret
.bios_tick:
    jmp far [cs:bios_timer]

; INT 1Bh (the BIOS's Ctrl-Break) and INT 23h (DOS's Ctrl-C): note it; the program ends at its
; next keyboard check.
dos_break_handler:
    mov byte [cs:dos_break_flag], 1
    iret

; INT 24h: a failing disk operation fails (AL = 3) instead of asking "Abort, Retry, Fail?": an
; abort would end the program with its interrupt vectors still pointing into it.
dos_critical_error_handler:
    mov al, 3
    iret

section .bss nobits alloc write align=16
idt:
    resb IDT_VECTORS * 8      ; the gates of 20h-6Fh stay absent
dos_rm_stack:
    resb RM_STACK_SIZE
dos_rm_stack_top:
    resb PM_STACK_SIZE
pm_stack_top:
