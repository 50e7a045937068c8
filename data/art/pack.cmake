# Packs the BMPs and WAVs written by make_art into one datafile, keeping the order of their names.
# make_art names each file NN_bitmap.bmp, NN_palette.bmp or NN_sample.wav after the object's
# position.
#   -n0   keep the order in which objects are added (dat sorts by name otherwise)
#   -s2   strip names, dates and the grabber's info object, so the file is reproducible
#   -c0   no compression until the palette padding is cleared, then -c2 for the whole file
# Arguments: DAT, CLEAR_PALETTE_PADDING (tool), ART_DIR, OUTPUT.

file(GLOB files RELATIVE ${ART_DIR} ${ART_DIR}/*.bmp ${ART_DIR}/*.wav)
list(SORT files)
file(REMOVE ${OUTPUT})

function(run_checked)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_QUIET)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "failed: ${ARGN}")
    endif()
endfunction()

# One dat run per stretch of files of the same kind, since -t applies to every file of a run.
function(add_batch type)
    if(ARGN)
        run_checked(${DAT} -bpp 8 -n0 -s2 -c0 -t ${type} ${OUTPUT} -a ${ARGN})
    endif()
endfunction()

set(batch)
set(batch_type)
foreach(file ${files})
    if(file MATCHES "_palette\\.bmp$")
        set(type PAL)
    elseif(file MATCHES "_sample\\.wav$")
        set(type SAMP)
    else()
        set(type BMP)
    endif()
    if(batch AND NOT type STREQUAL batch_type)
        add_batch(${batch_type} ${batch})
        set(batch)
    endif()
    set(batch_type ${type})
    list(APPEND batch ${ART_DIR}/${file})
endforeach()
add_batch(${batch_type} ${batch})

run_checked(${CLEAR_PALETTE_PADDING} ${OUTPUT})
run_checked(${DAT} -n0 -s2 -c2 ${OUTPUT})
