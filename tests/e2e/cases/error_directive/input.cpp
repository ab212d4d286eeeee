/* before */
#error hello world
