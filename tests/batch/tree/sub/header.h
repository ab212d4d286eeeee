/* Defines a global without an include guard, so a second inclusion would redefine it. */
int h;
