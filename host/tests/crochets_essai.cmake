# The program users run carries no test hook; the test build does (so this check can fail).
#   cmake -DPROGRAMME=<zobrix> -DPROGRAMME_ESSAI=<zobrix_essai> -P crochets_essai.cmake
file(STRINGS "${PROGRAMME}" dans_programme REGEX "ZOBRIX_ESSAI")
file(STRINGS "${PROGRAMME_ESSAI}" dans_essai REGEX "ZOBRIX_ESSAI")
if(dans_programme)
  message(FATAL_ERROR "${PROGRAMME} contient un crochet d'essai : ${dans_programme}")
endif()
if(NOT dans_essai)
  message(FATAL_ERROR "${PROGRAMME_ESSAI} ne contient pas les crochets d'essai")
endif()
