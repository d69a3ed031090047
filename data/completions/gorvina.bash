# bash completion for gorvina
_gorvina()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    local command=${COMP_WORDS[1]} action=${COMP_WORDS[2]}
    case $command in
    history)
        if ((COMP_CWORD == 2)); then
            COMPREPLY=($(compgen -W 'list get copy paste add delete clear' -- "$cur"))
            return
        fi
        case $prev in
        --type)
            COMPREPLY=($(compgen -W 'text/plain text/html text/rtf image/png text/uri-list' -- "$cur"))
            return
            ;;
        --limit) return ;;
        esac
        local options='--phrases'
        case $action in
        list) options+=' --json --limit' ;;
        get) options+=' --type' ;;
        clear) options+=' --yes' ;;
        esac
        [[ $cur == -* ]] && COMPREPLY=($(compgen -W "$options" -- "$cur"))
        ;;
    screenshot)
        case $prev in
        --output)
            COMPREPLY=($(compgen -f -- "$cur"))
            return
            ;;
        --screen) return ;;
        esac
        COMPREPLY=($(compgen -W '--full --screen --output --copy --list-screens' -- "$cur"))
        ;;
    *)
        if ((COMP_CWORD == 1)); then
            COMPREPLY=($(compgen -W '--show --toggle --screenshot --tools --settings --help -h --version history screenshot' -- "$cur"))
        fi
        ;;
    esac
}
# gorvina takes no file but the screenshot's --output: only its own words are offered.
complete -F _gorvina gorvina
