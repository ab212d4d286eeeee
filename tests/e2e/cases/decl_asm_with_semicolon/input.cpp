// An asm declaration at file scope, closed by the semicolon the standard grammar asks for.
asm("nop");
