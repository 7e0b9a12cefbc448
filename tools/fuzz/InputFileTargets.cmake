# The camera's print-order file, the style information file, the transfer
# server's answers and the catalogue's cache files. The first two compile their
# reader's own source, so that the target needs only the libraries below it.
quindra_fuzz(autoprint_fuzz
  SOURCES "${PROJECT_SOURCE_DIR}/sources/dpof/fuzz/AutoPrintMrkFuzz.cpp"
          "${PROJECT_SOURCE_DIR}/sources/dpof/AutoPrintMrk.cpp"
  LINKS quindra_foundation)
quindra_fuzz(style_info_fuzz
  SOURCES "${PROJECT_SOURCE_DIR}/widgets/styled/fuzz/StyleInfoFuzz.cpp"
          "${PROJECT_SOURCE_DIR}/widgets/styled/StyleInfo.cpp"
          "${PROJECT_SOURCE_DIR}/widgets/styled/StyleInfo.h"
  LINKS quindra_foundation)
quindra_fuzz(transfer_answer_fuzz SOURCES "${PROJECT_SOURCE_DIR}/service/net/fuzz/TransferAnswerFuzz.cpp"
  LINKS quindra_service)
quindra_fuzz(catalog_cache_fuzz SOURCES "${PROJECT_SOURCE_DIR}/service/catalog/fuzz/CatalogCacheFuzz.cpp"
  LINKS quindra_service)
