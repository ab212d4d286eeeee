// An asm declaration where the input ends right after the closing parenthesis, with no semicolon.
asm("nop")
