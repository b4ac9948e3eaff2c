# Sourced by the stand-ins: appends one record per call to $BEFTA_LOG/NAME.log.
# A record is one line: the arguments, each quoted as printf %q does (so a
# blank inside an argument shows as "\ " and an empty one as ''), joined by
# single blanks. Built in one piece and written with one write, so that
# records of processes that run at the same time do not mix.
record() {
    local name=$1 line=
    shift
    if [[ -z ${BEFTA_LOG-} || ! -d $BEFTA_LOG ]]; then
        echo "$name stand-in: BEFTA_LOG is not a folder" >&2
        exit 99
    fi
    (($# == 0)) || printf -v line ' %q' "$@"
    printf '%s\n' "${line# }" >>"$BEFTA_LOG/$name.log"
}
