#if VALUE != 3
#error VALUE is not 3
#endif
