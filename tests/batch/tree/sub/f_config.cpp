/*
 * Preprocessing fails at the #error unless FROM_CONFIG is defined beforehand.
 */
#ifndef FROM_CONFIG
#error tarsk.cfg was not read
#endif
int b;
