/* Gives includers a macro by which they can tell that this header was read. */
#define FROM_INC 1
