# bash completion for gorvina
_gorvina()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    COMPREPLY=($(compgen -W '--show --toggle --screenshot --tools --settings --help -h --version' -- "$cur"))
}
# gorvina takes no file: nothing but its options is offered.
complete -F _gorvina gorvina
