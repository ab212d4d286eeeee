// Microsoft extensions: __cdecl in a declaration, a braced __asm block, and an __asm statement
// ended by its newline.
int __cdecl f();
void g() { __asm { mov eax, 1 } }
void h() { __asm mov eax, 1
}
