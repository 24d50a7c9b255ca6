#pragma once

// What a failure means for the work that met it. A failure that is not the database's
// (a file, a rule of the program) is Other; the database's kinds come from the driver's own
// codes (DbError), never from a message's text. Ordered: a later kind outweighs an earlier
// one when one piece of work met several failures.
enum class ErrorKind {
    None,       // no failure
    Other,      // not told apart: not the database's, or a code of no known meaning
    Constraint, // the row's own values: a key already taken, a value too long or malformed
    Schema,     // the statement does not fit the tables: a missing table or column
    Busy,       // another connection holds a lock longer than the wait allowed
    Outage,     // the database cannot work now: unreachable, gone, full or damaged
};

// Busy and outage say nothing about the work itself: it is kept and tried again later.
constexpr bool waitsForDatabase(ErrorKind kind)
{
    return kind == ErrorKind::Busy || kind == ErrorKind::Outage;
}
