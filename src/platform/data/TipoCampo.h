#pragma once

namespace ds {

// The types a dataset field can hold.
enum class FieldType {
    String,
    Integer,
    LargeInt,
    Float,
    Currency,  // exact, four decimals inside (Currency)
    Decimal,   // exact, with its own scale (up to 15 decimals), kept as decimal text
    Date,
    Time,
    DateTime,
    Boolean,
    Memo,
    Blob,
};

} // namespace ds
