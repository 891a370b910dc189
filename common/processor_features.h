// What the processor the program runs on offers beyond the instructions every build assumes.
#pragma once

// Whether the processor offers AVX-512's byte-masked stores (AVX512F, AVX512BW and AVX512VL) and
// BMI1 and BMI2, and the system saves the registers they use: every instruction set the masked
// decoders are compiled for. False on every processor but x86-64.
bool ProcessorHasMaskedStores();
