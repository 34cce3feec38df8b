// The library's table of version mappers, a strong definition that every program linking the
// library gets, so the tests and the shipped library step down alike. Its entries are filled as
// the mappers of each version are written; relies only on the table's layout.
#include "versions/mapper_table.h"

extern "C" const ZqMapperTable ZqVersionMappers = {};
