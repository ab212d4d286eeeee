// Builds one #if expression in deep parentheses: each level repeats the one below ten times, so L5
// opens and R5 closes a million.
#define L0 ((((((((((
#define R0 ))))))))))
#define L1 L0 L0 L0 L0 L0 L0 L0 L0 L0 L0
#define R1 R0 R0 R0 R0 R0 R0 R0 R0 R0 R0
#define L2 L1 L1 L1 L1 L1 L1 L1 L1 L1 L1
#define R2 R1 R1 R1 R1 R1 R1 R1 R1 R1 R1
#define L3 L2 L2 L2 L2 L2 L2 L2 L2 L2 L2
#define R3 R2 R2 R2 R2 R2 R2 R2 R2 R2 R2
#define L4 L3 L3 L3 L3 L3 L3 L3 L3 L3 L3
#define R4 R3 R3 R3 R3 R3 R3 R3 R3 R3 R3
#define L5 L4 L4 L4 L4 L4 L4 L4 L4 L4 L4
#define R5 R4 R4 R4 R4 R4 R4 R4 R4 R4 R4
int before;
#if L5 1 R5
#endif
int after;
