# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DIN=file -DOUT=file.gz [-DQUADRIX_VERSION=x.y.z] -P gzip.cmake
# Compresses IN as Debian wants it (gzip -9n: best compression, no name or
# time stamp in the header, so the same input gives the same bytes). With
# QUADRIX_VERSION, @QUADRIX_VERSION@ in IN is replaced first.
if(DEFINED QUADRIX_VERSION)
  configure_file(${IN} ${OUT}.in @ONLY)
  set(source ${OUT}.in)
else()
  set(source ${IN})
endif()
execute_process(COMMAND gzip -9n -c ${source} OUTPUT_FILE ${OUT}.tmp COMMAND_ERROR_IS_FATAL ANY)
file(RENAME ${OUT}.tmp ${OUT})
if(DEFINED QUADRIX_VERSION)
  file(REMOVE ${OUT}.in)
endif()
